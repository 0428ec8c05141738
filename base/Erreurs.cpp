/*
 * Maps failure numbers to their descriptions and shapes outside text and paths so that
 * descriptions can quote them.
 */
#include "base/Erreurs.h"

#include <QFileInfo>

QString Erreurs::description(int numero)
{
    switch (numero) {
    case AppelIncorrect: return QStringLiteral("Appel de procédure ou argument incorrect");
    case Depassement: return QStringLiteral("Dépassement de capacité");
    case MemoireInsuffisante: return QStringLiteral("Mémoire insuffisante");
    case TypeIncompatible: return QStringLiteral("Type incompatible");
    case ErreurInterne: return QStringLiteral("Erreur interne");
    case FichierIntrouvable: return QStringLiteral("Fichier introuvable");
    case EntreeSortie: return QStringLiteral("Erreur d'entrée/sortie");
    case AccesRefuse: return QStringLiteral("Permission refusée");
    case AccesChemin: return QStringLiteral("Erreur d'accès au chemin/fichier");
    case CheminIntrouvable: return QStringLiteral("Chemin d'accès introuvable");
    }
    // Any number not in the catalogue gets this generic description.
    return QStringLiteral("Erreur définie par l'application");
}

QString Erreurs::extrait(const QString& texte, qsizetype longueur)
{
    const bool coupe = texte.size() > longueur;
    // A cut never splits a surrogate pair: when the last kept unit opens one, it is dropped too,
    // so a 200-unit cut may keep only 199.
    if (!coupe)
        longueur = texte.size();
    else if (longueur > 0 && texte[longueur - 1].isHighSurrogate())
        --longueur;
    QString ligne = texte.first(longueur);
    for (QChar& c : ligne) {
        // Tabs and line breaks are below 0x20, so they become blanks and the excerpt stays on one
        // line.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    }
    // A 250-character text gives its first 200 characters followed by "...", 203 in all.
    return coupe ? ligne + QStringLiteral("...") : ligne;
}

QString Erreurs::nomFichier(const QString& chemin)
{
    return QFileInfo(chemin).fileName();
}
