/*
 * Serves scripted HTTP responses on a loopback port for network tests. Each accepted socket gets a
 * Connexion holding its received bytes. lire waits for the whole header block and the body that
 * Content-Length announces, parses them into a Requete, records it and emits requeteRecue. envoyer
 * then writes the response registered for the decoded path, or a 404. A response can be silent,
 * chunked, cut, stalled, reset, dripped on a timer by goutte, or a long generated body fed by
 * alimenter as the socket drains.
 */
#include "tests/support/ServeurHttp.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

// Per-socket state, owned by m_connexions from the accept until the socket disconnects or the
// server is destroyed.
struct ServeurHttp::Connexion {
    QByteArray recu;
    // Set once the first request is parsed; later bytes are still read but never parsed, so each
    // connection serves one request.
    bool servie = false;
    // Drip feeding: what is left to send, and whether the connection closes
    // or stalls once it is out.
    QByteArray reste;
    int goutteOctets = 0;
    bool fermerALaFin = true;
    QTimer* minuteur = nullptr;
    // Streaming: the body bytes still to make.
    qint64 resteFlot = 0;
};

namespace {

// The reason phrase for the status line when the response gives none; codes not listed get a
// generic word.
QByteArray raisonParDefaut(int statut)
{
    switch (statut) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    }
    return "Status";
}

bool memeNom(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Decodes a query key or value as a form sends it: plus becomes a blank before the percent escapes
// are undone, so %2B stays a literal plus.
QByteArray decoderComposant(QByteArray octets)
{
    return QByteArray::fromPercentEncoding(octets.replace('+', ' '));
}

// Chunked transfer encoding in 1024-byte pieces, each prefixed by its size in hex: a 2500-byte
// body gives chunks of 400, 400 and 1C4, then the zero chunk that ends it. An empty body gives
// only the zero chunk.
QByteArray fragmenter(const QByteArray& corps)
{
    constexpr qsizetype Morceau = 1024;
    QByteArray sortie;
    for (qsizetype i = 0; i < corps.size(); i += Morceau) {
        const QByteArray morceau = corps.mid(i, Morceau);
        sortie += QByteArray::number(morceau.size(), 16) + "\r\n" + morceau + "\r\n";
    }
    return sortie + "0\r\n\r\n";
}

} // namespace

ServeurHttp::Reponse ServeurHttp::Reponse::texte(const QByteArray& corps)
{
    return statutCorps(200, corps);
}

ServeurHttp::Reponse ServeurHttp::Reponse::goutteAGoutte(const QByteArray& corps, int octets, int ms)
{
    Reponse r = texte(corps);
    r.goutteOctets = octets;
    r.goutteMs = ms;
    return r;
}

// Byte i is i*7 mod 251, so the pattern repeats every 251 bytes and a misplaced range shows up in
// a comparison.
QByteArray ServeurHttp::motif(qsizetype taille)
{
    QByteArray octets(taille, Qt::Uninitialized);
    for (qsizetype i = 0; i < taille; ++i)
        octets[i] = char(i * 7 % 251);
    return octets;
}

ServeurHttp::Reponse ServeurHttp::Reponse::statutCorps(int statut, const QByteArray& corps)
{
    Reponse r;
    r.statut = statut;
    r.corps = corps;
    return r;
}

// Sets only the status and a Location header; the body stays empty.
ServeurHttp::Reponse ServeurHttp::Reponse::redirection(const QByteArray& cible, int statut)
{
    Reponse r;
    r.statut = statut;
    r.entete("Location", cible);
    return r;
}

ServeurHttp::Reponse& ServeurHttp::Reponse::entete(const QByteArray& nom, const QByteArray& valeur)
{
    entetes.append({ nom, valeur });
    return *this;
}

// Header names match without regard to case; the first match wins, and the result is empty when
// there is none.
QByteArray ServeurHttp::Requete::entete(const QByteArray& nom) const
{
    for (const auto& [cle, valeur] : entetes) {
        if (memeNom(cle, nom))
            return valeur;
    }
    return {};
}

int ServeurHttp::Requete::compterEntete(const QByteArray& nom) const
{
    int n = 0;
    for (const auto& entree : entetes)
        n += memeNom(entree.first, nom) ? 1 : 0;
    return n;
}

// Keys compare exactly after decoding; the first match wins, and the result is a null array when
// the key is absent.
QByteArray ServeurHttp::Requete::parametre(const QByteArray& cle) const
{
    for (const auto& [c, valeur] : parametres) {
        if (c == cle)
            return valeur;
    }
    return {};
}

ServeurHttp::ServeurHttp(QObject* parent)
    : QObject(parent)
    , m_serveur(new QTcpServer(this))
{
    connect(m_serveur, &QTcpServer::newConnection, this, &ServeurHttp::accueillir);
    // Port 0 lets the system choose a free port, which port() reads back; a server that cannot
    // listen ends the test.
    if (!m_serveur->listen(QHostAddress::LocalHost, 0))
        qFatal("ServeurHttp: cannot listen on 127.0.0.1: %s", qPrintable(m_serveur->errorString()));
}

ServeurHttp::~ServeurHttp()
{
    m_serveur->close();
    // Each socket is detached from this server before its abort, so its disconnected handler
    // cannot alter the map being walked; then its Connexion is freed here.
    for (auto it = m_connexions.begin(); it != m_connexions.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        delete it.value();
    }
}

quint16 ServeurHttp::port() const
{
    return m_serveur->serverPort();
}

QString ServeurHttp::url(const QString& chemin) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(chemin);
}

// The trial server closes as it goes out of scope, so nothing in this process listens on the port
// it returns.
quint16 ServeurHttp::portFerme()
{
    QTcpServer essai;
    essai.listen(QHostAddress::LocalHost, 0);
    return essai.serverPort();
}

// Registering a path again replaces its response; requests match on the decoded path, without the
// query.
void ServeurHttp::repondre(const QString& chemin, const Reponse& reponse)
{
    m_reponses.insert(chemin, reponse);
}

void ServeurHttp::accueillir()
{
    // Takes every connection waiting, not just one.
    while (QTcpSocket* socket = m_serveur->nextPendingConnection()) {
        m_connexions.insert(socket, new Connexion);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { lire(socket); });
        // The Connexion is freed at once and the socket later, since the signal comes from the
        // socket itself.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            delete m_connexions.take(socket);
            socket->deleteLater();
        });
    }
}

void ServeurHttp::lire(QTcpSocket* socket)
{
    Connexion* connexion = m_connexions.value(socket);
    if (!connexion)
        return;
    // Bytes accumulate until the headers and the announced body are all in; each readyRead parses
    // again from the start of the buffer.
    connexion->recu += socket->readAll();
    if (connexion->servie)
        return;

    const qsizetype finEntetes = connexion->recu.indexOf("\r\n\r\n");
    if (finEntetes < 0)
        return;

    Requete requete;
    // Lines are split on LF and trimmed, which also drops the CR; a line with no colon, or one
    // that starts with a colon, is skipped.
    const QList<QByteArray> lignes = connexion->recu.left(finEntetes).split('\n');
    const QList<QByteArray> ligneRequete = lignes.value(0).trimmed().split(' ');
    requete.methode = ligneRequete.value(0);
    requete.cible = ligneRequete.value(1);
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const QByteArray ligne = lignes.at(i).trimmed();
        const qsizetype deuxPoints = ligne.indexOf(':');
        if (deuxPoints > 0)
            requete.entetes.append({ ligne.left(deuxPoints).trimmed(), ligne.mid(deuxPoints + 1).trimmed() });
    }

    // A missing or unreadable Content-Length counts as 0, so a request with no body is served as
    // soon as its headers end.
    const qsizetype longueurCorps = requete.entete("Content-Length").toLongLong();
    // The body starts after the four bytes of the blank line: with headers ending at offset 100
    // and a 10-byte body, 114 bytes must have arrived.
    if (connexion->recu.size() < finEntetes + 4 + longueurCorps)
        return;
    requete.corps = connexion->recu.mid(finEntetes + 4, longueurCorps);

    const qsizetype interrogation = requete.cible.indexOf('?');
    const QByteArray chemin = interrogation < 0 ? requete.cible : requete.cible.left(interrogation);
    requete.chemin = QString::fromUtf8(QByteArray::fromPercentEncoding(chemin));
    if (interrogation >= 0) {
        requete.requeteBrute = requete.cible.mid(interrogation + 1);
        for (const QByteArray& paire : requete.requeteBrute.split('&')) {
            if (paire.isEmpty())
                continue;
            const qsizetype egal = paire.indexOf('=');
            // A key with no '=' gets an empty but non-null value, so a test can tell it from an
            // absent key.
            if (egal < 0)
                requete.parametres.append({ decoderComposant(paire), QByteArray("") });
            else
                requete.parametres.append({ decoderComposant(paire.left(egal)), decoderComposant(paire.mid(egal + 1)) });
        }
    }

    // Marked as served before the signal, so any later read leaves this connection alone.
    connexion->servie = true;
    requetes.append(requete);
    emit requeteRecue(requete);

    // The signal's receiver may have ended the connection or the server.
    if (!m_connexions.contains(socket))
        return;
    // A path with no registered response answers 404 with an empty body.
    const auto script = m_reponses.constFind(requete.chemin);
    if (script == m_reponses.cend()) {
        Reponse introuvable;
        introuvable.statut = 404;
        envoyer(socket, introuvable);
    } else {
        envoyer(socket, *script);
    }
}

void ServeurHttp::envoyer(QTcpSocket* socket, const Reponse& reponse)
{
    // A silent response writes nothing and leaves the connection open, so the client runs into its
    // own time-out.
    if (reponse.muet)
        return;

    QByteArray entete = "HTTP/1.1 " + QByteArray::number(reponse.statut) + ' '
        + (reponse.raison.isEmpty() ? raisonParDefaut(reponse.statut) : reponse.raison) + "\r\n";
    bool longueurDonnee = false;
    for (const auto& [nom, valeur] : reponse.entetes) {
        entete += nom + ": " + valeur + "\r\n";
        longueurDonnee = longueurDonnee || memeNom(nom, "Content-Length");
    }
    // A chunked body carries no length. Otherwise the length is added unless switched off or
    // already among the response's headers; for a streamed body it is the announced stream length.
    if (reponse.fragmente)
        entete += "Transfer-Encoding: chunked\r\n";
    else if (reponse.longueur && !longueurDonnee)
        entete += "Content-Length: " + QByteArray::number(reponse.flot > 0 ? reponse.flot : reponse.corps.size()) + "\r\n";
    entete += "Connection: close\r\n\r\n";

    if (reponse.flot > 0) {
        socket->write(entete);
        m_connexions.value(socket)->resteFlot = reponse.flot;
        // Each completed write tops the buffer up again, so the body is generated as the client
        // reads it.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { alimenter(socket); });
        alimenter(socket);
        return;
    }

    QByteArray corps = reponse.fragmente ? fragmenter(reponse.corps) : reponse.corps;
    bool fermer = true;
    // Stalling comes before cutting: bloquerA truncates the body and leaves the connection open,
    // while couperA truncates it and then closes. When the body is chunked, both offsets count in
    // the encoded bytes; an offset at or past the end changes nothing.
    if (reponse.bloquerA >= 0 && reponse.bloquerA < corps.size()) {
        corps.truncate(reponse.bloquerA);
        fermer = false;
    } else if (reponse.couperA >= 0 && reponse.couperA < corps.size()) {
        corps.truncate(reponse.couperA);
    }

    socket->write(entete);
    // An empty body is never dripped and goes straight to the write below.
    if (reponse.goutteOctets > 0 && !corps.isEmpty()) {
        Connexion* connexion = m_connexions.value(socket);
        connexion->reste = corps;
        connexion->goutteOctets = reponse.goutteOctets;
        connexion->fermerALaFin = fermer;
        // The timer is the socket's child, so it is deleted along with the socket.
        connexion->minuteur = new QTimer(socket);
        connect(connexion->minuteur, &QTimer::timeout, this, [this, socket] { goutte(socket); });
        connexion->minuteur->start(reponse.goutteMs);
        return;
    }
    socket->write(corps);
    // A reset needs a cut offset; without one, the response ends in an ordinary close.
    if (reponse.reinitialiser && reponse.couperA >= 0) {
        // Once the bytes are out: no linger, so the close sends a reset.
        connect(socket, &QTcpSocket::bytesWritten, this, [socket] {
            if (socket->bytesToWrite() > 0)
                return;
            // Linger on with a zero time makes the close drop the connection with a reset instead
            // of an orderly close.
            const linger sansAttente { 1, 0 };
            ::setsockopt(socket->socketDescriptor(), SOL_SOCKET, SO_LINGER,
                reinterpret_cast<const char*>(&sansAttente), sizeof sansAttente);
            socket->abort();
        });
        return;
    }
    if (fermer)
        socket->disconnectFromHost();
}

void ServeurHttp::alimenter(QTcpSocket* socket)
{
    Connexion* connexion = m_connexions.value(socket);
    if (!connexion || connexion->resteFlot <= 0)
        return;
    // A few blocks ahead of the client at most: the memory stays flat
    // whatever the length announced.
    static const QByteArray bloc(64 * 1024, 'G');
    // Writes 64 KiB blocks while less than 256 KiB waits in the socket: a 1,000,000-byte stream
    // queues four blocks on the first call and more as they drain, the last one being 16,960
    // bytes.
    while (connexion->resteFlot > 0 && socket->bytesToWrite() < 4 * bloc.size()) {
        const qint64 n = qMin<qint64>(connexion->resteFlot, bloc.size());
        socket->write(bloc.constData(), n);
        connexion->resteFlot -= n;
    }
    // Closes once the last byte is queued; disconnectFromHost lets the pending bytes go out first.
    if (connexion->resteFlot == 0)
        socket->disconnectFromHost();
}

void ServeurHttp::goutte(QTcpSocket* socket)
{
    Connexion* connexion = m_connexions.value(socket);
    if (!connexion)
        return;
    // Each tick sends the next goutteOctets bytes: a 10-byte body dripped 4 at a time goes out as
    // 4, 4 and 2 over three ticks.
    socket->write(connexion->reste.left(connexion->goutteOctets));
    connexion->reste.remove(0, connexion->goutteOctets);
    if (!connexion->reste.isEmpty())
        return;
    connexion->minuteur->stop();
    // Once the body is out, the timer stops; a stalled response leaves the connection open.
    if (connexion->fermerALaFin)
        socket->disconnectFromHost();
}
