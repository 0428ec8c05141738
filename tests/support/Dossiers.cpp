/*
 * Builds a test environment from the source tree. It creates a program folder holding copies of
 * the language files, config files, lottery formats and histories, and a settings folder that
 * XDG_CONFIG_HOME points to until the destructor restores the variable. On Windows the real
 * application-data folder is used instead; it is emptied on construction and on destruction, and
 * only when VOBI_DONNEES_JETABLES is "1". The other members write and read files under these
 * folders, keep a file open through a child process, and look up one key in a language file
 * decoded as CP1252.
 */
#include "tests/support/Dossiers.h"

#include "base/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include "platform/Systeme.h"

namespace {

// Our folder in the application data, or a file that a test put in its place.
void viderDonnees(const QString& dossier)
{
    const QString notre = dossier + QStringLiteral("/Vrel Interactives");
    if (QFileInfo(notre).isDir())
        QDir(notre).removeRecursively();
    else
        QFile::remove(notre);
}

// Windows has no variable that moves the application-data folder: the tests
// use the real one, which only a throw-away Wine prefix may lend them.
QString donneesJetables()
{
    // Any value other than exactly "1" aborts the whole run before anything is deleted.
    if (qEnvironmentVariable("VOBI_DONNEES_JETABLES") != QLatin1String("1"))
        qFatal("the tests empty the application-data folder: run them in a throw-away Wine prefix "
               "(tests/windows/wine.sh), which sets VOBI_DONNEES_JETABLES=1");
    const QString dossier = Systeme::dossierDonneesApplication();
    viderDonnees(dossier);
    return dossier;
}

} // namespace
#endif

// qgetenv gives a null value when the variable is unset, and the destructor then unsets it again
// rather than setting it empty.
Dossiers::Dossiers()
    : m_xdgAvant(qgetenv("XDG_CONFIG_HOME"))
    , dossier(m_programme.path())
{
#ifdef Q_OS_WIN
    m_donnees = donneesJetables();
#endif
    QDir(m_programme.path()).mkpath(QStringLiteral("Langues"));
    for (const QString& nom : { QStringLiteral("Langues/Francais.lng"), QStringLiteral("Langues/English.lng"),
             QStringLiteral("Rapport.cfg"), QStringLiteral("Update.cfg"), QStringLiteral("Version.txt") }) {
        // Copy results are not checked, so a missing source file simply leaves that copy out.
        QFile::copy(dossierSource() + QLatin1Char('/') + nom, programme(nom));
    }
    // The built-in lottery formats.
    QDir(m_programme.path()).mkpath(QStringLiteral("Formats"));
    const QDir formats(dossierSource() + QStringLiteral("/Formats"));
    for (const QString& nom : formats.entryList({ QStringLiteral("*.json") }, QDir::Files))
        QFile::copy(formats.filePath(nom), programme(QStringLiteral("Formats/") + nom));
    // Their built-in histories.
    QDir(m_programme.path()).mkpath(QStringLiteral("Historiques"));
    const QDir historiques(dossierSource() + QStringLiteral("/Historiques"));
    for (const QString& nom : historiques.entryList({ QStringLiteral("*.csv") }, QDir::Files))
        QFile::copy(historiques.filePath(nom), programme(QStringLiteral("Historiques/") + nom));
    // Set only once the folders exist, so settings written by the code under test land in
    // m_reglages.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_reglages.path()));
}

Dossiers::~Dossiers()
{
#ifdef Q_OS_WIN
    viderDonnees(m_donnees);
#endif
    if (m_xdgAvant.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_xdgAvant);
}

QString Dossiers::programme(const QString& nom) const
{
    // An empty name gives the program folder itself.
    return nom.isEmpty() ? m_programme.path() : m_programme.path() + QLatin1Char('/') + nom;
}

QString Dossiers::reglages() const
{
#ifdef Q_OS_WIN
    return m_donnees;
#else
    // The same folder XDG_CONFIG_HOME names while the object lives.
    return m_reglages.path();
#endif
}

void Dossiers::ecrire(const QString& nom, const QByteArray& contenu) const
{
    const QString chemin = programme(nom);
    // Creates parent folders first, so nested names such as "Langues/SansTheorie.lng" work; if
    // opening fails, nothing is written.
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contenu);
}

QString Dossiers::cheminReglages() const
{
    return reglages() + QStringLiteral("/Vrel Interactives/Vobi v2.ini");
}

void Dossiers::ecrireReglages(const QByteArray& contenu) const
{
    const QString chemin = cheminReglages();
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contenu);
}

QByteArray Dossiers::lireReglages() const
{
    QFile f(cheminReglages());
    // A missing settings file reads as an empty array, just like an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Dossiers::lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Dossiers::dossierSource()
{
    return QStringLiteral(VOBI_DOSSIER_SOURCE);
}

// Elsewhere than Windows, a shell opens the file with the given redirection, prints "ouvert" and
// sleeps 60 seconds holding it open. The path goes in as $0, so it needs no quoting. On Windows
// the mode comes from whether the redirection contains '>'. Returns true once the child has
// started and written something within 5 seconds.
bool Dossiers::tenirOuvert(QProcess& shell, const QString& chemin, const QString& redirection)
{
#ifdef Q_OS_WIN
    const QString mode = redirection.contains(QLatin1Char('>')) ? QStringLiteral("ecriture") : QStringLiteral("lecture");
    shell.start(QStringLiteral(VOBI_GARDER), { QDir::toNativeSeparators(chemin), mode });
#else
    shell.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("exec %1\"$0\" && echo ouvert && exec sleep 60").arg(redirection), chemin });
#endif
    return shell.waitForStarted() && shell.waitForReadyRead(5000);
}

QString Dossiers::texteDe(const QString& fichier, const QString& section, const QString& cle)
{
    QFile f(fichier);
    if (fichier.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    bool dedans = false;
    // CRLF and lone CR are both turned into line breaks before splitting.
    for (QByteArray ligne : f.readAll().replace("\r\n", "\n").replace('\r', '\n').split('\n')) {
        ligne = ligne.trimmed();
        if (ligne.startsWith('[')) {
            // Section and key names are compared case-insensitively after decoding and trimming;
            // the first matching key in a matching section wins.
            dedans = Cp1252::decoder(ligne.mid(1, ligne.indexOf(']') - 1)).trimmed().compare(section, Qt::CaseInsensitive) == 0;
        } else if (dedans && ligne.contains('=')) {
            const qsizetype egal = ligne.indexOf('=');
            if (Cp1252::decoder(ligne.left(egal)).trimmed().compare(cle, Qt::CaseInsensitive) != 0)
                continue;
            QByteArray valeur = ligne.mid(egal + 1).trimmed();
            // Matching quotes at both ends are stripped, so Titre = "Stats" gives Stats; a lone or
            // mismatched quote stays.
            if (valeur.size() >= 2 && (valeur.front() == '"' || valeur.front() == '\'') && valeur.back() == valeur.front())
                valeur = valeur.mid(1, valeur.size() - 2);
            return Cp1252::decoder(valeur).replace(QLatin1String("%CRLF%"), QLatin1String("\r\n"));
        }
    }
    // A missing file, an empty path or an absent key all give an empty string.
    return {};
}
