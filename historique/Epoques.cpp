/*
 * Reads a format file's era list into dated formats and finds the era that holds a given date.
 * lire first reads the whole root as today's format. It then builds each era by laying that era's
 * keys over the root and reading the merge through FichierFormat::lire, moving any refusal's field
 * under eras[i]. booleen and note check the keys an era holds of its own. charger supplies the
 * bytes and the path from disk, and trouver looks an era up by date.
 */
#include "historique/Epoques.h"

#include "base/Erreurs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using FichierFormat::Probleme;
using FichierFormat::Refus;

// These are the limits on the list's length and on one note's text; each is also passed to its
// refusal as an argument.
constexpr qsizetype EpoquesMax = 32;
constexpr int NoteMax = 4000;

// The keys an era has of its own; every other key replaces the file's.
const QStringList ClesPropres = { "from", "rules_known", "price_known", "prizes_known", "note" };

// Builds the field path of a refusal: eras[2] for the era itself, eras[2].from for one of its
// keys.
QString champ(qsizetype i, const QString& cle = {})
{
    const QString c = QStringLiteral("eras[%1]").arg(i);
    return cle.isEmpty() ? c : c + QLatin1Char('.') + cle;
}

bool booleen(const QJsonObject& o, const char* cle, const QString& nom, qsizetype i)
{
    const QJsonValue v = o.value(QLatin1String(cle));
    // An absent flag means known, so an era only has to state what is not known.
    if (v.isUndefined())
        return true;
    if (!v.isBool())
        throw Refus(nom, champ(i, QLatin1String(cle)), Probleme::PasBooleen);
    return v.toBool();
}

Traduction note(const QJsonObject& o, const QString& nom, qsizetype i)
{
    const QJsonValue v = o.value(QLatin1String("note"));
    Traduction t;
    if (v.isUndefined())
        return t;
    if (!v.isObject())
        throw Refus(nom, champ(i, QStringLiteral("note")), Probleme::PasObjet);
    const QJsonObject textes = v.toObject();
    for (auto it = textes.begin(); it != textes.end(); ++it) {
        const QString c = champ(i, QStringLiteral("note.") + it.key());
        // A note may hold only the fr and en texts, each a string of at most NoteMax characters;
        // any other key is refused as unknown.
        if (it.key() != QLatin1String("fr") && it.key() != QLatin1String("en"))
            throw Refus(nom, c, Probleme::Inconnu);
        if (!it.value().isString())
            throw Refus(nom, c, Probleme::PasTexte);
        if (it.value().toString().size() > NoteMax)
            throw Refus(nom, c, Probleme::TropLong, { QString::number(NoteMax) });
        (it.key() == QLatin1String("fr") ? t.fr : t.en) = it.value().toString();
    }
    return t;
}

} // namespace

QList<Epoques::Epoque> Epoques::lire(const QByteArray& octets, const QString& nom)
{
    // The root is read as today's format before the list is looked at. Its result becomes the
    // single era when the file has no list.
    const Format aujourdhui = FichierFormat::lire(octets, nom);
    QJsonObject racine = QJsonDocument::fromJson(octets).object();
    // take removes the list from racine, so no merged copy made below carries it.
    const QJsonValue liste = racine.take(QStringLiteral("eras"));
    if (liste.isUndefined())
        return { Epoque { {}, {}, true, true, true, aujourdhui, {} } };
    if (!liste.isArray())
        throw Refus(nom, QStringLiteral("eras"), Probleme::PasListe);
    const QJsonArray a = liste.toArray();
    // An empty list, or one longer than EpoquesMax, is refused with the bounds 1 and 32 as
    // arguments.
    if (a.isEmpty() || a.size() > EpoquesMax)
        throw Refus(nom, QStringLiteral("eras"), Probleme::TailleListe, { QStringLiteral("1"), QString::number(EpoquesMax) });

    QList<Epoque> epoques;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!a[i].isObject())
            throw Refus(nom, champ(i), Probleme::PasObjet);
        const QJsonObject o = a[i].toObject();
        Epoque e;
        const QJsonValue debut = o.value(QStringLiteral("from"));
        if (debut.isUndefined())
            throw Refus(nom, champ(i, QStringLiteral("from")), Probleme::Manque);
        // The date is parsed before the string check. A value that is not a string gives an
        // invalid date and is refused with the same Valeur problem.
        e.debut = QDate::fromString(debut.toString(), Qt::ISODate);
        if (!debut.isString() || !e.debut.isValid())
            throw Refus(nom, champ(i, QStringLiteral("from")), Probleme::Valeur, { Erreurs::extrait(debut.toString(), 40) });
        // In date order, so that each era ends the day before the next.
        if (!epoques.isEmpty() && e.debut <= epoques.last().debut)
            throw Refus(nom, champ(i, QStringLiteral("from")), Probleme::Valeur, { debut.toString() });
        // Each flag is true when absent; a value that is not a boolean is refused.
        e.regles = booleen(o, "rules_known", nom, i);
        e.prix = booleen(o, "price_known", nom, i);
        e.lots = booleen(o, "prizes_known", nom, i);
        e.note = note(o, nom, i);

        // The file's keys, with the era's in their place, read as a whole format.
        QJsonObject fusion = racine;
        // An era key that also exists at the root overrides it in the merge, and a key the root
        // lacks is added.
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (ClesPropres.contains(it.key()))
                continue;
            // id and eras belong only to the file, so an era naming either one is refused as
            // unknown.
            if (it.key() == QLatin1String("id") || it.key() == QLatin1String("eras"))
                throw Refus(nom, champ(i, it.key()), Probleme::Inconnu);
            // null: a key of today's rules that the era did not have.
            if (it.value().isNull())
                fusion.remove(it.key());
            else
                fusion.insert(it.key(), it.value());
        }
        try {
            // Reading the merged text makes an era meet the same checks as a whole file. A refusal
            // raised there keeps its problem and arguments; only its field moves under eras[i].
            e.format = FichierFormat::lire(QJsonDocument(fusion).toJson(QJsonDocument::Compact), nom);
        } catch (const Refus& r) {
            throw Refus(nom, champ(i, r.champ()), r.probleme(), r.arguments());
        }
        // The previous era closes on the day before this one starts: an era starting on day D
        // gives the one before it a last day of D minus one. The last era keeps an invalid end and
        // so runs on.
        if (!epoques.isEmpty())
            epoques.last().fin = e.debut.addDays(-1);
        epoques.append(e);
    }
    return epoques;
}

QList<Epoques::Epoque> Epoques::charger(const Format& format)
{
    // A format with no file is its own single era, with every part known and no start date.
    if (format.fichier.isEmpty())
        return { Epoque { {}, {}, true, true, true, format, {} } };
    QFile fichier(format.fichier);
    const QString nom = Erreurs::nomFichier(format.fichier);
    if (!fichier.open(QIODevice::ReadOnly))
        throw Refus(nom, {}, Probleme::Illisible);
    // At most one byte past TailleMax is read, so a longer file reaches lire with more than
    // TailleMax bytes.
    QList<Epoque> epoques = lire(fichier.read(FichierFormat::TailleMax + 1), nom);
    for (Epoque& e : epoques)
        e.format.fichier = format.fichier;
    return epoques;
}

int Epoques::trouver(const QList<Epoque>& epoques, const QDate& date)
{
    // The first era holding the date wins. Eras from lire run back to back, so -1 comes only for a
    // date before the first start; an era list with no start always gives 0.
    for (qsizetype i = 0; i < epoques.size(); ++i) {
        if (epoques[i].contient(date))
            return int(i);
    }
    return -1;
}
