/*
 * Checks the French and English language files in the source tree's Langues folder. Each key the
 * program looks up must read back non-empty through Fonctions::LireIni, with trailing blanks and
 * %n places where figures or numbers follow. Each line must be readable: no key before a section,
 * no repeated key, values within 1023 characters. The raw bytes must use CRLF line ends and valid
 * Windows-1252, not UTF-8. All three test slots take their rows from fichiers_data, and octets
 * supplies the bytes read straight from disk.
 */
#include "files/Profil.h"
#include "tests/support/Dossiers.h"
#include "tests/support/Suite.h"

#include <QFile>
#include <QStringDecoder>
#include <QSet>
#include <QTest>

#include <algorithm>


namespace {

// Every section and key the program looks up in a language file.
const QList<std::pair<QString, QStringList>> ClesLues = {
    { QStringLiteral("Vrel - Vobi - Main"),
        { "Valeurs", "Nb1", "Nb2", "Nb3", "Nb4", "Nb5", "Nb6", "Nb7", "Tirer",
            "Resultat1", "Resultat2", "Resultat3", "Resultat4", "Resultat5", "Resultat6", "Resultat7",
            "MenuFichiers", "MenuOptions", "MenuAide", "Quitter", "Langues", "UpdateAtStart", "Statistiques",
            "StatsAtStart", "Update", "Don", "Regles", "Apropos", "IncVal", "MmVal", "MsgErreur", "Resultat",
            "TitreResult", "OptUpd", "OptStat", "OptionsTitre", "UpdateMess1", "UpdateMess2", "UpdateTitre", "UpdatePaquet",
            "Bug1", "Bug2", "Bug3", "Bug4", "Bug5", "Oui", "Non", "Ok", "Simulation",
            "SansVerrou", "NonSauve" } },
    { QStringLiteral("Vrel - Vobi - Langue"), { "Langue", "SelLangue", "Code" } },
    { QStringLiteral("Vrel - Vobi - Stats"), { "Titre", "BtnFermer", "Total", "Pourcent", "Theorie" } },
    { QStringLiteral("Vrel - Vobi - Regles"), { "Titre", "Texte" } },
    { QStringLiteral("Vrel - Vobi - Simulation"),
        { "Titre", "Nombre", "Prereglages", "Prereglage1", "Prereglage2", "Prereglage3", "Prereglage4", "Lancer",
            "Annuler", "BtnFermer", "NbInvalide", "Barre", "Progression", "Termine", "Interrompu", "Bons", "Resultats",
            "Tirages", "Observee", "Theorique", "Premier", "AuTirage", "Jamais", "Annees", "Graphique" } },
    { QStringLiteral("Vrel - Vobi - Simulation Formats"),
        { "Tambour", "Format", "Formats", "Table", "Hasard", "Lignes", "ParSemaine", "Unites", "Unite1", "Unite2",
            "UnAn", "Attente", "Palier", "Nombre", "Exacte", "UnSur", "Lot", "Gagne", "Premier", "AuTirage",
            "Jamais", "Aucun", "Argent", "Taux", "TauxEstime", "Annees", "Graphique", "NumerosInvalides",
            "NumerosRepetes", "LignesInvalides", "ParSemaineInvalide", "AnsInvalides", "Jackpot", "Moyenne",
            "Gratuite", "Remboursement", "Multiplie", "Etoile", "SansSecond", "Estimation", "TitreTable", "Prix", "AuJour",
            "Sources", "Estimations", "BtnFermer" } },
    { QStringLiteral("Vrel - Vobi - About"), { "Titre" } },
    { QStringLiteral("Vrel - Vobi - Formats"),
        { "Refus", "RefusFichier", "Illisible", "TropGrand", "PasJson", "Manque", "Inconnu", "PasObjet", "PasListe",
            "PasEntier", "PasNombre", "PasTexte", "PasBooleen", "Bornes", "TailleListe", "TropLong", "Valeur", "Doublon",
            "Decimales", "Exclusifs", "JamaisAtteint", "SansDevise", "SansMultiplicateur", "SansOption", "SansFonds",
            "FondsInsuffisant", "JackpotSeul", "SansJackpot", "JackpotInconnu", "HorsCalcul", "IdPris", "TropDeFichiers",
            "UnSur" } },
    { QStringLiteral("Vrel - Vobi - Console"),
        { "Usage", "AideListe", "AideFormat", "AideCotes", "AideTirages", "AideAnnees", "AideParSemaine",
            "AideLignes", "AideChoix", "AideJackpot", "AideGraine", "AideThreads", "AideJson", "AideLangue",
            "AideAide", "AideStatut", "VoirAide", "Inconnu", "SansValeur", "DeuxFois", "Nombre", "Exclusifs",
            "SansFormat", "SansAction", "SeulementPartie", "ChoixVide", "ChoixForme", "ChoixNombre",
            "ChoixCompte", "ChoixBornes", "ChoixDouble", "ChoixSecond", "ChoixSansSecond", "ChoixTrop",
            "LignesParPartie", "Langue", "FormatInconnu", "SansJackpot", "Montant", "SansJours", "TropDeTirages",
            "NonCharge", "Identifiant", "Nom", "AsOf", "Fichier", "TitreFormat", "Prix", "Sources", "Palier",
            "Cotes", "Lot", "Compte", "Observe", "Gagne", "Premier", "Aucun", "Jamais", "AuTirage", "GainQuelconque",
            "Esperance", "Taux", "Tirages", "TiragesDetail", "Lignes", "Graine", "Depense", "Net", "TauxObserve",
            "Estimation", "Progression" } },
};

// Reads the whole file undecoded, so the byte checks see exactly what is on disk; a file that
// cannot be opened stops the whole test run through qFatal instead of failing one row.
QByteArray octets(const QString& langue)
{
    QFile f(Dossiers::dossierSource() + QStringLiteral("/Langues/") + langue + QStringLiteral(".lng"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(f.fileName()));
    return f.readAll();
}

} // namespace

// fichiers_data sits outside the slots section, so QTest never runs it as a test of its own; each
// _data slot forwards to it so that every check runs once per language.
class LanguesTest : public Suite {
    Q_OBJECT
    static void fichiers_data();

private slots:
    void chaqueCleLue_data() { fichiers_data(); }
    void chaqueCleLue();
    void valeursSurUneLigneLisible_data() { fichiers_data(); }
    void valeursSurUneLigneLisible();
    void octetsWindows1252CrLf_data() { fichiers_data(); }
    void octetsWindows1252CrLf();
};

// Row names equal the language, so a failure message names the file that broke.
void LanguesTest::fichiers_data()
{
    QTest::addColumn<QString>("langue");
    QTest::newRow("Francais") << "Francais";
    QTest::newRow("English") << "English";
}

// Read through the program's own reader, each key holds a text; the pieces
// that a number follows keep their closing blank.
void LanguesTest::chaqueCleLue()
{
    QFETCH(QString, langue);
    const QString chemin = Dossiers::dossierSource() + QStringLiteral("/Langues/") + langue + QStringLiteral(".lng");

    // Missing keys are gathered first so that one run reports all of them, joined by commas,
    // instead of stopping at the first.
    QStringList manquantes;
    for (const auto& [section, cles] : ClesLues)
        for (const QString& cle : cles)
            if (Fonctions::LireIni(chemin, section, cle).isEmpty())
                manquantes.append(section + QLatin1Char('/') + cle);
    QVERIFY2(manquantes.isEmpty(), qPrintable(manquantes.join(QStringLiteral(", "))));

    // Runs after the check above, which returns on any empty value, so back() always has a
    // character to read.
    for (const char* cle : { "Bug1", "Bug2", "Bug3" }) {
        const QString texte = Fonctions::LireIni(chemin, QStringLiteral("Vrel - Vobi - Main"), QLatin1String(cle));
        QVERIFY2(texte.back().isSpace(), qPrintable(QStringLiteral("%1 = \"%2\"").arg(QLatin1String(cle), texte)));
    }

    // The simulation's texts that figures fill in hold every place for them.
    const std::pair<const char*, int> modeles[] = { { "Progression", 2 }, { "Termine", 2 }, { "Interrompu", 2 },
        { "Premier", 1 }, { "AuTirage", 2 }, { "Annees", 2 } };
    // For each key every place from %1 up to its count must appear; for Progression with 2 places,
    // "%%1".arg(1) gives "%1" and then "%2" is sought the same way.
    for (const auto& [cle, places] : modeles) {
        const QString texte = Fonctions::LireIni(chemin, QStringLiteral("Vrel - Vobi - Simulation"), QLatin1String(cle));
        for (int n = 1; n <= places; ++n)
            QVERIFY2(texte.contains(QStringLiteral("%%1").arg(n)), qPrintable(QStringLiteral("%1 = \"%2\"").arg(QLatin1String(cle), texte)));
    }
}

// The reader cuts a value at 1023 characters and finds only the first of two
// equal keys.
void LanguesTest::valeursSurUneLigneLisible()
{
    QFETCH(QString, langue);
    // Latin-1 maps each byte to exactly one character, so the sizes measured below are byte
    // counts.
    const QString texte = QString::fromLatin1(octets(langue));  // lengths in bytes

    QString section;
    QSet<QString> vues;
    // Lines are split on CRLF only; a lone LF stays inside a line here and is caught by
    // octetsWindows1252CrLf.
    for (const QString& ligne : texte.split(QStringLiteral("\r\n"))) {
        if (ligne.startsWith(QLatin1Char('['))) {
            // The header is kept whole, brackets included, and prefixes each key so equal names in
            // different sections do not clash.
            section = ligne;
            continue;
        }
        const qsizetype egal = ligne.indexOf(QLatin1Char('='));
        if (egal < 0)
            continue;
        // A key line before any section header fails, showing its first 40 characters.
        QVERIFY2(!section.isEmpty(), qPrintable(ligne.left(40)));
        // The name is trimmed and lowercased before the duplicate test, so "Nb1" and " nb1" in one
        // section count as the same key, e.g. "[Vrel - Vobi - Main]nb1".
        const QString cle = section + ligne.left(egal).trimmed().toLower();
        QVERIFY2(!vues.contains(cle), qPrintable(cle));
        vues.insert(cle);
        // The value is everything after the first '='; for "Ok=Yes" the size is 6 and egal is 2,
        // giving 6 - 2 - 1 = 3 characters.
        QVERIFY2(ligne.size() - egal - 1 <= 1023, qPrintable(cle));
    }
}

void LanguesTest::octetsWindows1252CrLf()
{
    QFETCH(QString, langue);
    const QByteArray b = octets(langue);

    // The last line must be terminated too, or its value would not end with CRLF.
    QVERIFY(b.endsWith("\r\n"));
    // Each LF must follow a CR and each CR must precede an LF; the index checks keep the first and
    // last bytes in range.
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == '\n')
            QVERIFY2(i > 0 && b[i - 1] == '\r', qPrintable(QStringLiteral("lone LF at byte %1").arg(i)));
        if (b[i] == '\r')
            QVERIFY2(i + 1 < b.size() && b[i + 1] == '\n', qPrintable(QStringLiteral("lone CR at byte %1").arg(i)));
        // Bytes Windows-1252 leaves undefined.
        const uchar c = static_cast<uchar>(b[i]);
        // These five byte values have no character in Windows-1252, so any of them means another
        // encoding.
        QVERIFY2(c != 0x81 && c != 0x8d && c != 0x8f && c != 0x90 && c != 0x9d,
            qPrintable(QStringLiteral("byte 0x%1 at %2").arg(c, 0, 16).arg(i)));
    }

    // Accented letters saved as UTF-8 would read as "Ã©" and the like.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoding serves only to set the decoder's error state, which hasError reads afterwards.
    const QString commeUtf8 = utf8(b);
    const bool horsAscii = std::any_of(b.cbegin(), b.cend(), [](char c) { return static_cast<uchar>(c) >= 0x80; });
    // Pure ASCII passes either way, since it is valid in both encodings; once any byte is 0x80 or
    // above, UTF-8 decoding must fail, or the file is taken to be UTF-8.
    QVERIFY2(!horsAscii || utf8.hasError(), "the file is UTF-8");
}

// Generates the main function that runs every slot for each of its data rows.
QTEST_MAIN(LanguesTest)
#include "langues_test.moc"
