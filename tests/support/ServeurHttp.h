#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the network tests, listening on a
// port the system chooses. A test scripts an answer per path, then points the
// program at url(path); every request received is recorded.
//
//     ServeurHttp serveur;
//     serveur.repondre(QStringLiteral("/ver.txt"), ServeurHttp::Reponse::texte("2.0.0.5"));
//     Fonctions::Telecharger(serveur.url(QStringLiteral("/ver.txt")), chemin);
//     QCOMPARE(serveur.requetes.size(), 1);
//
// Every answer closes its connection once sent ("Connection: close"). A path
// without a script is answered 404 with an empty body. The server only runs
// while the test's thread handles events (a download's own event loop does).
class ServeurHttp : public QObject {
    Q_OBJECT

public:
    struct Reponse {
        int statut = 200;
        QByteArray raison;  // the status line's reason; a default one when empty
        // Headers sent as they are, in order, after the status line.
        QList<QPair<QByteArray, QByteArray>> entetes;
        QByteArray corps;
        // Adds "Content-Length: <size of corps>" unless `entetes` already
        // names one (so a test can send a wrong or malformed length).
        bool longueur = true;
        // Sends the body with "Transfer-Encoding: chunked" and no length.
        bool fragmente = false;
        // The body goes out in pieces of `goutteOctets` bytes, one piece every
        // `goutteMs` milliseconds; 0 sends it at once.
        int goutteOctets = 0;
        int goutteMs = 0;
        // Body bytes sent before the server closes the connection, cutting
        // the body short; -1 sends it whole.
        qsizetype couperA = -1;
        // Body bytes sent before the server goes silent with the connection
        // left open, a transfer that stalls for ever; -1 never stalls.
        qsizetype bloquerA = -1;
        // Reads the request and never answers, not even the status line.
        bool muet = false;
        // A body of this many bytes, made as it goes out and never held
        // whole (for answers too large to allocate); `corps` is not sent.
        qint64 flot = 0;
        // With couperA: the connection is reset (RST) instead of closed.
        bool reinitialiser = false;

        // A 200 answer with this body and its length.
        static Reponse texte(const QByteArray& corps);
        // The same, its body sent `octets` bytes every `ms` milliseconds.
        static Reponse goutteAGoutte(const QByteArray& corps, int octets, int ms);
        // Any status with this body (and its length).
        static Reponse statutCorps(int statut, const QByteArray& corps);
        // A redirection to `cible`, an absolute URL or a path of this server.
        static Reponse redirection(const QByteArray& cible, int statut = 302);
        // Appends a header; returns this answer, so that calls chain.
        Reponse& entete(const QByteArray& nom, const QByteArray& valeur);
    };

    // `taille` bytes of a pattern that does not repeat within 251 bytes.
    static QByteArray motif(qsizetype taille);

    struct Requete {
        QByteArray methode;
        QString chemin;           // the path, percent-decoded, without the query
        QByteArray cible;         // the request target exactly as received
        QByteArray requeteBrute;  // the query as received, without the '?'
        // The query's keys and values in order, percent-decoded into bytes
        // ('+' reads as a space, as a PHP server decodes it).
        QList<QPair<QByteArray, QByteArray>> parametres;
        QList<QPair<QByteArray, QByteArray>> entetes;  // as received, in order
        QByteArray corps;

        // The first value of a header, its name matched in any letter case;
        // a null array when the header is missing.
        QByteArray entete(const QByteArray& nom) const;
        // How many times a header came, its name matched in any letter case.
        int compterEntete(const QByteArray& nom) const;
        // The first value of a query key; a null array when it is missing.
        QByteArray parametre(const QByteArray& cle) const;
    };

    explicit ServeurHttp(QObject* parent = nullptr);
    ~ServeurHttp() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by `chemin` (which may carry a query).
    QString url(const QString& chemin) const;

    // A port of 127.0.0.1 on which nothing listens, for a server out of reach.
    static quint16 portFerme();

    // The answer for a path (without its query); replaces an earlier one.
    void repondre(const QString& chemin, const Reponse& reponse);

    // Every request received, oldest first.
    QList<Requete> requetes;

signals:
    // A complete request has been read and recorded; the answer goes out
    // right after this signal returns.
    void requeteRecue(const ServeurHttp::Requete& requete);

private:
    struct Connexion;

    void accueillir();
    void lire(QTcpSocket* socket);
    void envoyer(QTcpSocket* socket, const Reponse& reponse);
    void goutte(QTcpSocket* socket);
    void alimenter(QTcpSocket* socket);

    QTcpServer* m_serveur;
    QHash<QString, Reponse> m_reponses;
    QHash<QTcpSocket*, Connexion*> m_connexions;
};
