#pragma once

#include "lottery/FichierFormat.h"
#include "lottery/Format.h"

#include <QList>
#include <QString>

class FichierLangue;

// The formats a player can play: the built-in files of the program folder's
// "Formats", then the player's own in the "Formats" folder beside the
// settings file; a player's file with the identifier of a built-in one
// replaces it. Files that do not load are kept as refusals and every other
// format stays available.
class Catalogue {
public:
    // The program's own game, listed first and played by default.
    static inline const QString Classique = QStringLiteral("classic");
    // Files read from one folder at most: the rest are refused, so that a
    // folder of thousands of files cannot hold the program up.
    static constexpr int FichiersMax = 256;

    // Reads both folders at once; either may be missing.
    Catalogue(const QString& dossierProgramme, const QString& dossierReglages);

    // The program's own game first, then by identifier.
    const QList<Format>& formats() const { return m_formats; }
    const QList<FichierFormat::Refus>& refus() const { return m_refus; }
    // The format of `id`, or null.
    const Format* trouver(const QString& id) const;
    // Whether `format` comes from the program folder rather than the player's.
    bool integre(const Format& format) const;

    const QString& dossierIntegre() const { return m_integre; }
    const QString& dossierJoueur() const { return m_joueur; }

    // The language code ("fr", "en") that the language file gives, by which
    // the formats' names are chosen.
    static QString codeLangue(const FichierLangue& langue);
    // A format's name in the language of `code`, else in the other one, else
    // its identifier.
    static QString nom(const Format& format, const QString& code);

private:
    QList<Format> lireDossier(const QString& dossier);

    QString m_integre;
    QString m_joueur;
    QList<Format> m_formats;
    QList<FichierFormat::Refus> m_refus;
};
