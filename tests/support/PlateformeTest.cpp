/*
 * Plays the platform's script in order: each message box shown takes the next expected entry. A
 * mismatch or an unexpected box is recorded as a discrepancy for ecarts(). Launches and addresses
 * are recorded, or fail when asked to.
 */
#include "tests/support/PlateformeTest.h"

#include "base/Echec.h"

PlateformeTest& PlateformeTest::attendre(const QString& titre, Reponse reponse, std::function<void(const Boite&)> pendant)
{
    m_script.append({ titre, reponse, std::move(pendant) });
    return *this;
}

QString PlateformeTest::ecarts() const
{
    QStringList tout = m_ecarts;
    // Entries still in the script when the report is asked for were expected but never shown.
    for (const Attente& a : m_script)
        tout.append(QStringLiteral("expected box never shown: \"%1\"").arg(a.titre));
    return tout.join(QLatin1Char('\n'));
}

Plateforme::Reponse PlateformeTest::boiteMessage(const QString& texte, const QString& titre, Boutons boutons, Icone icone)
{
    const Boite boite { texte, titre, boutons, icone };
    boites.append(boite);
    if (m_script.isEmpty()) {
        m_ecarts.append(QStringLiteral("unexpected box \"%1\": %2").arg(titre, texte));
        // With the script used up, an Ok-only box answers Ok and any other box answers No.
        return boutons == Boutons::Ok ? Reponse::Ok : Reponse::Non;
    }
    // The entry is consumed even when its title does not match, so one wrong box does not shift
    // every later comparison.
    const Attente attente = m_script.takeFirst();
    if (attente.titre != titre)
        m_ecarts.append(QStringLiteral("box \"%1\" shown where \"%2\" was expected: %3").arg(titre, attente.titre, texte));
    if (attente.pendant)
        attente.pendant(boite);
    // An Ok-only box answers Ok whatever the script says.
    if (boutons == Boutons::Ok)
        return Reponse::Ok;
    return attente.reponse;
}

void PlateformeTest::lancer(const QString& programme, Style style)
{
    if (lancementImpossible)
        Echec::lever(Erreurs::FichierIntrouvable, QStringLiteral("Plateforme"), Erreurs::nomFichier(programme));
    lancements.append({ programme, style });
}

void PlateformeTest::ouvrirAdresse(const QString& adresse)
{
    if (lancementImpossible)
        Echec::lever(Erreurs::FichierIntrouvable, QStringLiteral("Plateforme"), adresse);
    adresses.append(adresse);
}

void PlateformeTest::terminerImmediatement()
{
    termine = true;
    throw FinImmediate {};
}
