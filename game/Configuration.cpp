#include "game/Configuration.h"

#include "base/Adresses.h"
#include "base/Cp1252.h"
#include "base/Garde.h"
#include "base/Metadonnees.h"
#include "base/Sections.h"
#include "files/Fichiers.h"
#include "files/Profil.h"
#include "game/Config.h"
#include "platform/Systeme.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>
#include <QThread>

#include <limits>

namespace {

const QString DossierSociete = QStringLiteral("Vrel Interactives/");
const QString NomFichier = QStringLiteral("Vobi v2.ini");

[[noreturn]] void refuser(int numero, const QString& cle)
{
    Echec::lever(numero, QStringLiteral("ChargerConfig"), cle);
}

// A sign, then decimal digits and nothing else. `valeur` saturates just past
// the 16-bit range so that any run of digits stays comparable.
bool lireEntier(const QString& texte, qint32& valeur)
{
    qsizetype i = 0;
    bool negatif = false;
    if (i < texte.size() && (texte[i] == QLatin1Char('+') || texte[i] == QLatin1Char('-')))
        negatif = texte[i++] == QLatin1Char('-');
    if (i == texte.size())
        return false;
    qint32 absolu = 0;
    for (; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        absolu = qMin(absolu * 10 + (c.unicode() - '0'), 100000);
    }
    valeur = negatif ? -absolu : absolu;
    return true;
}

qint16 versDrapeau(const QString& texte, const QString& cle)
{
    if (texte.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return Config::Vrai;
    if (texte.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return Config::Faux;
    qint32 nombre = 0;
    if (!lireEntier(texte, nombre))
        refuser(Erreurs::TypeIncompatible, cle);
    return nombre != 0 ? Config::Vrai : Config::Faux;
}

qint16 versEntier16(const QString& texte, const QString& cle)
{
    qint32 nombre = 0;
    if (!lireEntier(texte, nombre))
        refuser(Erreurs::TypeIncompatible, cle);
    if (nombre < std::numeric_limits<qint16>::min() || nombre > std::numeric_limits<qint16>::max())
        refuser(Erreurs::Depassement, cle);
    return static_cast<qint16>(nombre);
}

QString drapeau(qint16 valeur)
{
    return valeur != 0 ? QStringLiteral("True") : QStringLiteral("False");
}

QString contenu(const EnregistrementConfig& c)
{
    QStringList lignes {
        QStringLiteral("# Vobi v2. Configuration & Stat File"),
        QStringLiteral("# ") + QString::fromUtf8(Metadonnees::Copyright),
        QStringLiteral("# ") + QString::fromLatin1(Adresses::SiteSociete),
        QStringLiteral("#"),
        QStringLiteral("# please do not edit."),
        QString(),
        QLatin1Char('[') + Sections::Config + QLatin1Char(']'),
        QString(),
        QStringLiteral("Langue=") + c.Langue,
        QStringLiteral("StatsAtStart=") + drapeau(c.StatsAtStart),
        QStringLiteral("UpdateAtStart=") + drapeau(c.UpdateAtStart),
        QString(),
        QLatin1Char('[') + Sections::StatsConfig + QLatin1Char(']'),
        QStringLiteral("TirageTotal=") + QString::number(c.TirageTotal),
    };
    for (int n = 1; n <= 7; ++n)
        lignes.append(QStringLiteral("TirageDe%1=").arg(n) + QString::number(c.tirageDe(n)));
    return lignes.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

// `present` + (`courant` - `ecrit`), which must stay a 16-bit count.
Compte16 ajouter(qint16 present, qint16 courant, qint16 ecrit)
{
    const qint32 somme = qint32(present) + qint32(courant) - qint32(ecrit);
    if (somme < std::numeric_limits<qint16>::min() || somme > std::numeric_limits<qint16>::max())
        Echec::lever(Erreurs::Depassement, QStringLiteral("SauverConfig"), NomFichier);
    return Compte16(static_cast<qint16>(somme));
}

// The ten values, each stored as soon as it converts; `valeur` gives the
// text of a key, before the %CRLF% rule.
template <typename Valeur>
void charger(Valeur valeur, EnregistrementConfig& config)
{
    auto lire = [&valeur](const QString& section, const QString& cle) { return Profil::appliquerCrlf(valeur(section, cle)); };
    config.Langue = lire(Sections::Config, QStringLiteral("Langue"));
    config.StatsAtStart = versDrapeau(lire(Sections::Config, QStringLiteral("StatsAtStart")), QStringLiteral("StatsAtStart"));
    config.UpdateAtStart = versDrapeau(lire(Sections::Config, QStringLiteral("UpdateAtStart")), QStringLiteral("UpdateAtStart"));
    config.TirageTotal = versEntier16(lire(Sections::StatsConfig, QStringLiteral("TirageTotal")), QStringLiteral("TirageTotal"));
    for (int n = 1; n <= 7; ++n) {
        const QString cle = QStringLiteral("TirageDe%1").arg(n);
        config.tirageDe(n) = versEntier16(lire(Sections::StatsConfig, cle), cle);
    }
}

// How long a write tries again a file that another process has open for a
// moment (on Windows, a copy testing it at its start shares nothing).
constexpr int DelaiReprise = 500;
#ifdef Q_OS_WIN
constexpr bool Reprise = true;
#else
constexpr bool Reprise = false;
#endif
constexpr int PasReprise = 20;

// The file's bytes, up to the profile reader's bound. A file that is there
// but does not open is tried again a moment; false when it still does not.
bool lireOctets(const QString& chemin, QByteArray& octets)
{
    const QDeadlineTimer fin(DelaiReprise);
    for (;;) {
        QFile fichier(chemin);
        if (fichier.open(QIODevice::ReadOnly)) {
            octets = fichier.read(Profil::FichierMax + 1);
            return true;
        }
        if (!QFileInfo::exists(chemin) || fin.hasExpired())
            return false;
        QThread::msleep(PasReprise);
    }
}

// What to write: the counts the file holds now (another copy may have
// written since) plus this copy's draws not yet written, and of the three
// options, those this copy changed since it read the file; the others keep
// the file's. A file that is gone or whose values no longer load takes this
// copy's record whole; one that is there but cannot be read fails the write,
// so that other copies' draws are never lost.
EnregistrementConfig fusionner(const QString& chemin, const EnregistrementConfig& courant, const EnregistrementConfig& ecrit)
{
    EnregistrementConfig resultat = courant;
    if (!Fonctions::FichierExiste(chemin))
        return resultat;
    QByteArray octets;
    if (!lireOctets(chemin, octets)) {
        if (!QFileInfo::exists(chemin))
            return resultat;
        Echec::lever(Erreurs::AccesRefuse, QStringLiteral("SauverConfig"), Erreurs::nomFichier(chemin));
    }
    EnregistrementConfig present;
    const bool lu = Garde::muette([&] {
        charger([&octets](const QString& section, const QString& cle) { return Profil::chercherIni(octets, section, cle); },
            present);
    });
    if (!lu)
        return resultat;
    if (courant.Langue == ecrit.Langue)
        resultat.Langue = present.Langue;
    if (courant.StatsAtStart == ecrit.StatsAtStart)
        resultat.StatsAtStart = present.StatsAtStart;
    if (courant.UpdateAtStart == ecrit.UpdateAtStart)
        resultat.UpdateAtStart = present.UpdateAtStart;
    resultat.TirageTotal = ajouter(present.TirageTotal, courant.TirageTotal, ecrit.TirageTotal);
    for (int n = 1; n <= 7; ++n)
        resultat.tirageDe(n) = ajouter(present.tirageDe(n), courant.tirageDe(n), ecrit.tirageDe(n));
    return resultat;
}

} // namespace

Configuration::Verrou::Verrou(const QString& chemin, int delai)
    : m_verrou(chemin + QStringLiteral(".lock"))
{
    m_verrou.setStaleLockTime(StalePerime);
    // QLockFile's own wait doubles its sleeps up to seconds: under steady
    // writes of other copies it can miss every free moment.
    const QDeadlineTimer fin(delai);
    while (!(m_pris = m_verrou.tryLock(0)) && m_verrou.error() == QLockFile::LockFailedError && !fin.hasExpired()) {
        if ((m_inutilisable = jamaisLibre(chemin + QStringLiteral(".lock"))))
            return;
        QThread::msleep(2);
    }
}

// QLockFile takes a lock over when it is stale: its process is gone, or it
// is older than the stale time. One still there after that could not be
// removed; nor can anything but a file in its place.
bool Configuration::Verrou::jamaisLibre(const QString& cheminVerrou) const
{
    const QFileInfo info(cheminVerrou);
    if (!info.exists(cheminVerrou))
        return false;
    if (!info.isFile())
        return true;
    const QDateTime modifie = info.lastModified();
    if (modifie.isValid() && qAbs(modifie.msecsTo(QDateTime::currentDateTime())) > StalePerime)
        return true;
    qint64 processus = 0;
    QString hote;
    QString application;
    if (!m_verrou.getLockInfo(&processus, &hote, &application))
        return false;
    return hote == QSysInfo::machineHostName() && processus > 0 && !Systeme::processusActif(processus);
}

QString Fonctions::CheminConfig()
{
    return Fonctions::DossierSpecial(26) + DossierSociete + NomFichier;
}

QString Fonctions::CheminSouvenirs()
{
    return Fonctions::DossierSpecial(26) + DossierSociete + QStringLiteral("Vobi souvenirs.json");
}

// Each value is stored as soon as it converts: a failure leaves the values
// before it loaded and the rest as they were.
void Fonctions::ChargerConfig(const QString& chemin, EnregistrementConfig& config)
{
    charger([&chemin](const QString& section, const QString& cle) { return LireIni(chemin, section, cle); }, config);
}

bool Configuration::lireTotal(const QString& chemin, qint16& total)
{
    QFile fichier(chemin);
    if (!QFileInfo(chemin).isFile() || !fichier.open(QIODevice::ReadOnly))
        return false;
    qint32 nombre = 0;
    if (!lireEntier(Profil::chercherIni(fichier, Sections::StatsConfig, QStringLiteral("TirageTotal")), nombre)
        || nombre < std::numeric_limits<qint16>::min() || nombre > std::numeric_limits<qint16>::max())
        return false;
    total = qint16(nombre);
    return true;
}

void Configuration::preparer(const QString& chemin)
{
    const QFileInfo fichier(chemin);
    if (!Fonctions::FichierExiste(chemin))
        QDir().mkpath(fichier.path());
    if (fichier.exists() && !fichier.isWritable())
        Echec::lever(Erreurs::AccesRefuse, QStringLiteral("SauverConfig"), Erreurs::nomFichier(chemin));
}

namespace {

bool ecrireSurPlace(const QString& chemin, const QByteArray& octets)
{
    QFile fichier(chemin);
    if (!QFileInfo(chemin).isFile() || !Fonctions::FichierVerrouille(chemin)
        || !fichier.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    return fichier.write(octets) == octets.size() && fichier.resize(octets.size()) && fichier.flush();
}

} // namespace

void Fonctions::SauverConfig(const QString& chemin, const EnregistrementConfig& courant, const EnregistrementConfig& ecrit)
{
    const QByteArray octets = Cp1252::encoder(contenu(fusionner(chemin, courant, ecrit)));
    const QString source = QStringLiteral("SauverConfig");
    const QString nom = Erreurs::nomFichier(chemin);

    // Written beside the old file and renamed over it only once whole: a
    // crash or a full disk leaves the previous statistics intact.
    // Unbuffered: a write cut short by a full disk must show here, before
    // the commit, which does not see a failure of its own final flush.
    // Windows refuses the rename while another process has the file open
    // for a moment: tried again within a short delay.
    const QDeadlineTimer fin(Reprise ? DelaiReprise : 0);
    for (;;) {
        QSaveFile fichier(chemin);
        if (!fichier.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const bool dossierPresent = QFileInfo(QFileInfo(chemin).absolutePath()).isDir();
            Echec::lever(dossierPresent ? Erreurs::AccesChemin : Erreurs::CheminIntrouvable, source, nom);
        }
        if (fichier.write(octets) != octets.size())
            Echec::lever(Erreurs::EntreeSortie, source, nom);
        if (fichier.commit())
            return;
        if (fin.hasExpired()) {
            // A file another program keeps open without letting it be
            // replaced (Windows) is written over in place: its draws are
            // not lost for the lack of a rename.
            if (ecrireSurPlace(chemin, octets))
                return;
            Echec::lever(Erreurs::EntreeSortie, source, nom);
        }
        QThread::msleep(PasReprise);
    }
}
