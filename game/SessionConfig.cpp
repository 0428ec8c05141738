#include "game/SessionConfig.h"

#include "base/Garde.h"
#include "files/Fichiers.h"
#include "game/Configuration.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <limits>

SessionConfig::SessionConfig(Registre& registre, QObject* parent)
    : QObject(parent)
    , m_registre(registre)
{
    m_minuterie.setSingleShot(true);
    connect(&m_minuterie, &QTimer::timeout, this, [this] { Garde::operation(IdRapport::Fermeture, [this] { ecrire(); }); });
}

SessionConfig::~SessionConfig() = default;

const QString& SessionConfig::chemin()
{
    if (m_chemin.isEmpty())
        m_chemin = Fonctions::CheminConfig();
    return m_chemin;
}

std::unique_ptr<Configuration::Verrou> SessionConfig::verrouiller()
{
    return std::make_unique<Configuration::Verrou>(chemin(), m_delaiVerrou);
}

void SessionConfig::demarrer()
{
    // Until the record holds the file's values or a first run's defaults, a
    // close (a box of the start lets one through) has nothing to write.
    m_peutEcrire = false;
    m_chemin = Fonctions::CheminConfig();
    const bool existe = Fonctions::FichierExiste(m_chemin);
    bool tenu = existe && Fonctions::FichierVerrouille(m_chemin);
    // Our copies hold the file open only for a moment, and under their lock
    // when they write: before taking the defaults, wait for that lock and
    // look again. The lock costs a flush to disk, so only then.
    std::unique_ptr<Configuration::Verrou> verrou;
    if (tenu) {
        verrou = verrouiller();
        for (int essai = 0; tenu && essai < 5; ++essai) {
            QThread::msleep(10);
            tenu = Fonctions::FichierVerrouille(m_chemin);
        }
    }

    if (existe && !tenu) {
        m_depart = Depart::Illisible;
        // Whole or cut short, what was read is the record.
        EnregistrementConfig lu = m_registre.Config;
        const auto poser = qScopeGuard([this, &lu] { m_registre.poser(lu); });
        Fonctions::ChargerConfig(m_chemin, lu);
        m_depart = Depart::Charge;
    } else {
        m_registre.prendreDefauts();
        const QFileInfo info(m_chemin);
        m_depart = tenu ? Depart::Tenu
            : info.isFile() ? Depart::Ecarte
            : info.exists() ? Depart::PasUnFichier
                            : Depart::Absent;
    }
    m_ecrit = m_registre.Config;
    // What a start on the defaults would write must not replace a file held
    // by another program, nor one that is there but was not taken as one.
    m_peutEcrire = m_depart == Depart::Charge || m_depart == Depart::Absent || m_depart == Depart::PasUnFichier;
    // A held file gets this run's draws, and only the options the player
    // changes, once it is free: m_ecrit holds the defaults shown.
    m_differe = m_depart == Depart::Tenu;
}

EnregistrementConfig SessionConfig::aEcrire() const
{
    EnregistrementConfig config = m_registre.Config;
    if (m_tirageEnCours && m_ferme && m_correspondances >= 0) {
        if (m_correspondances > 0)
            ++config.tirageDe(m_correspondances);
    } else if (m_tirageEnCours) {
        config.TirageTotal = Compte16(qint16(config.TirageTotal - 1));
    }
    return config;
}

void SessionConfig::ecrire()
{
    m_depuisEcriture.start();
    const QString& fichier = chemin();
    const EnregistrementConfig courant = aEcrire();
    // A file held at the start is written only to add something, and once
    // free.
    if (m_differe && (courant == m_ecrit || Fonctions::FichierVerrouille(fichier)))
        return;
    Configuration::preparer(fichier);
    // Our copies read, add and write under one lock; a lock that can never
    // be taken is gone without, the write staying whole by its rename.
    const auto verrou = verrouiller();
    if (!verrou->pris() && !verrou->inutilisable())
        Echec::lever(verrou->erreur() == QLockFile::LockFailedError ? Erreurs::AccesRefuse : Erreurs::AccesChemin,
            QStringLiteral("SauverConfig"), Erreurs::nomFichier(fichier));
    Fonctions::SauverConfig(fichier, courant, m_ecrit);
    m_ecrit = courant;
    if (m_differe) {
        m_differe = false;
        m_peutEcrire = true;
    }
    if (!verrou->pris() && !m_sansVerrouSignale) {
        m_sansVerrouSignale = true;
        emit sansVerrou();
    }
}

void SessionConfig::verifierPlace()
{
    if (!m_peutEcrire && !m_differe)
        return;
    const QFileInfo info(chemin());
    if (!info.isFile())
        return;
    const QDateTime modifie = info.lastModified();
    const QDateTime change = info.metadataChangeTime();
    if (m_vu.taille != info.size() || m_vu.modifie != modifie || m_vu.change != change) {
        m_vu = { modifie, change, info.size(), false, 0 };
        m_vu.lu = Configuration::lireTotal(chemin(), m_vu.total);
    }
    if (!m_vu.lu)
        return;
    const qint32 apres = qint32(m_vu.total) + qint32(m_registre.Config.TirageTotal) - qint32(m_ecrit.TirageTotal) + 1;
    if (apres > std::numeric_limits<qint16>::max())
        Echec::lever(Erreurs::Depassement, QStringLiteral("Compte16"));
}

void SessionConfig::ecrireBientot()
{
    if ((!m_peutEcrire && !m_differe) || m_ferme || m_minuterie.isActive())
        return;
    constexpr qint64 Intervalle = 1000;
    const qint64 ecoule = m_depuisEcriture.isValid() ? m_depuisEcriture.elapsed() : Intervalle;
    m_minuterie.start(int(qBound<qint64>(0, Intervalle - ecoule, Intervalle)));
}

void SessionConfig::ecrireAvantMiseAJour()
{
    if ((!m_peutEcrire && !m_differe) || m_registre.Config == m_ecrit)
        return;
    m_minuterie.stop();
    ecrire();
}

void SessionConfig::fermer()
{
    m_ferme = true;
    m_minuterie.stop();
}

bool SessionConfig::ecrireALaFermeture()
{
    if (m_peutEcrire || m_differe)
        ecrire();
    return !m_differe || aEcrire() == m_ecrit;
}

SessionConfig::TirageEnCours::TirageEnCours(SessionConfig& session)
    : m_session(session)
{
}

SessionConfig::TirageEnCours::~TirageEnCours()
{
    m_session.m_tirageEnCours = false;
    m_session.m_correspondances = -1;
    if (m_compte)
        m_session.ecrireBientot();
}

void SessionConfig::TirageEnCours::compter()
{
    m_session.verifierPlace();
    m_session.m_registre.compterTirage();
    m_compte = true;
    m_session.m_tirageEnCours = true;
}

void SessionConfig::TirageEnCours::connaitre(int correspondances)
{
    m_session.m_correspondances = correspondances;
}

void SessionConfig::TirageEnCours::compterCorrespondances(int correspondances)
{
    m_session.m_registre.compterCorrespondances(correspondances);
    m_session.m_tirageEnCours = false;
    m_session.m_correspondances = -1;
}
