/*
 * Brings the kept copy of an operator's history up to date. The download goes to a side file and
 * is read and judged by the eras. It is then merged date by date into what the copy held, and the
 * union is rewritten in the plain layout. The helpers turn draws into comparable text and group
 * them by date, so that old and new draws can be matched.
 */
#include "historique/MiseAJour.h"

#include "base/Ecriture.h"
#include "net/Telecharger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <map>

namespace {

// A draw's numbers as the copy kept writes them, to compare two files' draws.
QString numeros(const Historique::Tirage& t)
{
    // Main numbers come bare, then bonus, second and digit each with a letter prefix, so main 5
    // and bonus 5 never compare equal: main 3 7, bonus 2 and digit 4 give "3 7 b2 d4".
    QStringList mots;
    for (int n : t.principal)
        mots << QString::number(n);
    for (int n : t.bonus)
        mots << QStringLiteral("b") + QString::number(n);
    for (int n : t.second)
        mots << QStringLiteral("s") + QString::number(n);
    if (t.chiffre >= 0)
        mots << QStringLiteral("d") + QString::number(t.chiffre);
    return mots.join(QLatin1Char(' '));
}

// Keyed by ascending date, so walking the map yields the oldest date first; draws sharing a date
// keep the order of the input list.
std::map<QDate, QList<Historique::Tirage>> parDate(const QList<Historique::Tirage>& tirages)
{
    std::map<QDate, QList<Historique::Tirage>> m;
    for (const Historique::Tirage& t : tirages)
        m[t.date].append(t);
    return m;
}

QStringList numerosDe(const QList<Historique::Tirage>& tirages)
{
    QStringList l;
    for (const Historique::Tirage& t : tirages)
        l << numeros(t);
    return l;
}

} // namespace

QString MiseAJour::adresse(const QString& id)
{
    // The operators' own files (New York's open data, the UK National
    // Lottery's CSV of the last 180 days).
    static const QHash<QString, QString> adresses = {
        { QStringLiteral("powerball"), QStringLiteral("https://data.ny.gov/api/views/d6yy-54nr/rows.csv?accessType=DOWNLOAD") },
        { QStringLiteral("mega-millions"), QStringLiteral("https://data.ny.gov/api/views/5xaw-6ayf/rows.csv?accessType=DOWNLOAD") },
        { QStringLiteral("uk-lotto"), QStringLiteral("https://www.national-lottery.co.uk/results/lotto/draw-history/csv") },
        { QStringLiteral("euromillions"), QStringLiteral("https://www.national-lottery.co.uk/results/euromillions/draw-history/csv") },
    };
    return adresses.value(id);
}

QString MiseAJour::chemin(const QString& dossierReglages, const QString& id)
{
    return dossierReglages + QStringLiteral("/Historiques/") + id + QStringLiteral(".csv");
}

QByteArray MiseAJour::ecrireSimple(const QList<Historique::Tirage>& tirages)
{
    // Each drum gets as many columns as the longest draw of the list has numbers, and shorter
    // draws leave their last cells empty: with draws of 5 and 6 main numbers the header runs n1 to
    // n6, and a 5-number draw ends in an empty cell.
    std::size_t principal = 0;
    std::size_t bonus = 0;
    std::size_t second = 0;
    bool chiffre = false;
    for (const Historique::Tirage& t : tirages) {
        principal = std::max(principal, t.principal.size());
        bonus = std::max(bonus, t.bonus.size());
        second = std::max(second, t.second.size());
        chiffre = chiffre || t.chiffre >= 0;
    }
    QByteArray b = "date";
    const auto colonnes = [&b](const char* prefixe, std::size_t n) {
        for (std::size_t i = 1; i <= n; ++i)
            b += ',' + QByteArray(prefixe) + QByteArray::number(qulonglong(i));
    };
    colonnes("n", principal);
    colonnes("b", bonus);
    colonnes("s", second);
    // The digit column exists only when at least one draw has a digit; draws without one then
    // leave that cell empty.
    if (chiffre)
        b += ",digit";
    b += '\n';
    for (const Historique::Tirage& t : tirages) {
        b += t.date.toString(Qt::ISODate).toLatin1();
        const auto valeurs = [&b](const std::vector<int>& v, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i)
                b += ',' + (i < v.size() ? QByteArray::number(v[i]) : QByteArray());
        };
        valeurs(t.principal, principal);
        valeurs(t.bonus, bonus);
        valeurs(t.second, second);
        if (chiffre)
            b += ',' + (t.chiffre >= 0 ? QByteArray::number(t.chiffre) : QByteArray());
        b += '\n';
    }
    return b;
}

MiseAJour::Resultat MiseAJour::mettreAJour(Reseau& reseau, const QString& url, const QString& cheminCopie,
    const QList<Epoques::Epoque>& epoques)
{
    Resultat r;
    if (!QDir().mkpath(QFileInfo(cheminCopie).absolutePath())) {
        r.echec = QStringLiteral("Ecriture");
        return r;
    }
    // Downloaded beside the copy kept, never over it.
    const QString nouveau = cheminCopie + QStringLiteral(".telechargement");
    if (!Fonctions::Telecharger(reseau, url, nouveau, Historique::TailleMax)) {
        r.echec = QStringLiteral("Telechargement");
        return r;
    }
    Historique::Histoire recu;
    try {
        recu = Historique::charger(nouveau, epoques);
    } catch (const Historique::Refus& refus) {
        // The side file is removed whether or not it reads, so a refused download leaves only the
        // copy kept behind.
        QFile::remove(nouveau);
        r.echec = refus.cle();
        return r;
    }
    QFile::remove(nouveau);

    std::map<QDate, QList<Historique::Tirage>> tous;
    if (QFileInfo(cheminCopie).isFile()) {
        try {
            tous = parDate(Historique::charger(cheminCopie, epoques).tirages);
        } catch (const Historique::Refus&) {
            // A copy that no longer reads (rules changed since): the new file alone.
        }
    }
    // Each date the new file gives replaces that date's draws wholesale, while dates only in the
    // copy stay. A date's draws are compared as an ordered list, so reordered same-day draws also
    // count as a change; `ajoutes` counts draws, not dates.
    for (auto& [date, tirages] : parDate(recu.tirages)) {
        const auto avant = tous.find(date);
        if (avant == tous.end()) {
            r.ajoutes += int(tirages.size());
        } else if (numerosDe(avant->second) != numerosDe(tirages)) {
            r.changements.append({ date, numerosDe(avant->second).join(QStringLiteral("; ")), numerosDe(tirages).join(QStringLiteral("; ")) });
        }
        tous[date] = tirages;
    }
    QList<Historique::Tirage> fusion;
    for (const auto& [date, tirages] : tous)
        fusion += tirages;
    r.total = int(fusion.size());
    // Nothing has touched the copy before this write, so a failure at any earlier step leaves it
    // as it was.
    if (!Ecriture::ecrire(cheminCopie, ecrireSimple(fusion))) {
        r.echec = QStringLiteral("Ecriture");
        return r;
    }
    r.reussi = true;
    return r;
}
