#include "net/Telecharger.h"

#include "base/Echec.h"
#include "base/Garde.h"
#include "platform/Plateforme.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr qint64 TailleMorceau = 2048;

// One download, from the request to the stored file. Everything lives on the
// stack frame of its Telecharger call: events handled between chunks may run
// other downloads, each with its own transfer, even into the same file.
class Transfert {
public:
    Transfert(Reseau& reseau, const QUrl& url, const QString& chemin, qint64 tailleMax)
        : m_reseau(reseau)
        , m_fichier(chemin)
        , m_tailleMax(std::min<qint64>(tailleMax, std::numeric_limits<qint32>::max()))
    {
        QNetworkRequest requete(url);
        requete.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Ondulaxe"));
        requete.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        requete.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        requete.setRawHeader("Cache-Control", "no-cache");
        requete.setRawHeader("Pragma", "no-cache");
        // Without it Qt asks for a compressed body and inflates it, and
        // Content-Length would no longer count the bytes written.
        requete.setRawHeader("Accept-Encoding", "identity");
        requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        // No byte for this long, from the request on, aborts the transfer.
        requete.setTransferTimeout(int(reseau.delais().silence.count()));

        m_reponse = reseau.gestionnaire().get(requete);
        // Unbounded by default: a server faster than the chunks are written
        // would have the whole body held in memory, however large.
        m_reponse->setReadBufferSize(16 * TailleMorceau);

        m_total.setSingleShot(true);
        QObject::connect(&m_total, &QTimer::timeout, &m_boucle, [this] { echouer(); });
        QObject::connect(m_reponse, &QNetworkReply::readyRead, &m_boucle, [this] { lire(); });
        QObject::connect(m_reponse, &QNetworkReply::finished, &m_boucle, [this] {
            m_fini = true;
            m_total.stop();
            lire();
        });
    }

    ~Transfert()
    {
        // The reply belongs to the shared manager: it goes with its transfer.
        m_reponse->disconnect(&m_boucle);
        m_reponse->deleteLater();
    }

    Transfert(const Transfert&) = delete;
    Transfert& operator=(const Transfert&) = delete;

    bool executer()
    {
        m_total.start(m_reseau.delais().total);
        // The application quitting ends every event loop, this one too: the
        // download then stops unfinished and fails.
        m_boucle.exec();
        if (!m_reussi) {
            echouer();
            if (!m_fini)
                m_reponse->abort();
        }
        return m_reussi;
    }

private:
    void echouer()
    {
        if (m_echec || m_reussi)
            return;
        m_echec = true;
        m_total.stop();
        m_boucle.quit();
    }

    // The status and the length decide before the first byte is written.
    bool accepterEntetes()
    {
        const int statut = m_reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (statut < 200 || statut > 299)
            return false;
        if (!m_reponse->hasRawHeader("Content-Length"))
            return false;
        bool nombre = false;
        const qint64 longueur = m_reponse->rawHeader("Content-Length").trimmed().toLongLong(&nombre);
        if (!nombre || longueur < 0 || longueur > m_tailleMax)
            return false;
        m_attendu = longueur;
        return m_fichier.open(QIODevice::WriteOnly);
    }

    // Reads whatever has arrived, chunk by chunk, handling pending events
    // after each. Those events may deliver this reply's own signals again:
    // the nested call returns at once and this loop picks up what came.
    void lire()
    {
        if (m_enLecture || m_echec || m_reussi)
            return;
        m_enLecture = true;
        const bool lu = Garde::muette([this] {
            if (!m_entetesAcceptes) {
                // An answer that failed before any header (refused, unresolved)
                // has no status and is refused here too.
                if (!accepterEntetes())
                    return echouer();
                m_entetesAcceptes = true;
            }
            // Whole chunks only, the last one aside, so that the chunks do
            // not depend on how the network happens to split the body.
            char tampon[TailleMorceau];
            while (!m_echec && (m_reponse->bytesAvailable() >= TailleMorceau || (m_fini && m_reponse->bytesAvailable() > 0))) {
                const qint64 n = m_reponse->read(tampon, TailleMorceau);
                if (n <= 0 || m_ecrit + n > m_attendu)
                    return echouer();
                if (m_fichier.write(tampon, n) != n)
                    return echouer();
                m_ecrit += n;
                if (m_reseau.observateur())
                    m_reseau.observateur()(n);
                m_reseau.plateforme().traiterEvenements();
            }
            if (m_fini && !m_echec)
                conclure();
        });
        m_enLecture = false;
        if (!lu)
            echouer();
    }

    void conclure()
    {
        // An answer cut short may end without an error of Qt's; the count of
        // bytes written against the announced length decides.
        if (m_reponse->error() != QNetworkReply::NoError || m_ecrit != m_attendu || !m_fichier.commit())
            return echouer();
        m_reussi = true;
        m_boucle.quit();
    }

    Reseau& m_reseau;
    QNetworkReply* m_reponse = nullptr;  // owned by the shared manager
    QEventLoop m_boucle;
    QTimer m_total;
    // Written beside the destination and renamed over it only when complete,
    // so that a failed or concurrent download never leaves a mixed file.
    QSaveFile m_fichier;
    const qint64 m_tailleMax;
    qint64 m_attendu = -1;
    qint64 m_ecrit = 0;
    bool m_entetesAcceptes = false;
    bool m_enLecture = false;
    bool m_fini = false;
    bool m_echec = false;
    bool m_reussi = false;
};

} // namespace

Reseau::Reseau(Plateforme& plateforme, DelaisTelechargement delais, std::function<void(qsizetype)> observateur)
    : m_plateforme(plateforme)
    , m_delais(delais)
    , m_observateur(std::move(observateur))
{
}

Reseau::~Reseau() = default;

QNetworkAccessManager& Reseau::gestionnaire()
{
    // Made at the first download: a start without the update check never
    // loads the network stack.
    if (!m_gestionnaire)
        m_gestionnaire = std::make_unique<QNetworkAccessManager>();
    return *m_gestionnaire;
}

bool Fonctions::Telecharger(Reseau& reseau, const QString& url, const QString& chemin, qint64 tailleMax)
{
    const QUrl adresse(url);
    const QString schema = adresse.scheme().toLower();
    bool reussi = false;
    if (adresse.isValid() && (schema == QLatin1String("http") || schema == QLatin1String("https"))) {
        Transfert transfert(reseau, adresse, chemin, tailleMax);
        reussi = transfert.executer();
    }
    if (!reussi && QFile::exists(chemin) && !QFile::remove(chemin))
        Echec::lever(Erreurs::AccesRefuse, QStringLiteral("Telecharger"), Erreurs::nomFichier(chemin));
    return reussi;
}
