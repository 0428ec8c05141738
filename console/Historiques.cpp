/*
 * Answers the console's history command and lends the built-in draws to other commands. executer
 * first loads the format's epochs, which reading the history needs. It then resolves the history
 * path, checks the --from/--to range against the stored draws and checks each pick against the
 * last epoch's format. Last, it runs whichever of back-test, chance tests and strategy the command
 * asks for, in that order. Every refusal leaves through an Arguments::Refus thrown by refuser, so
 * executer only ever returns 0, while lignesPassees swallows a reading failure instead.
 */
#include "console/Historiques.h"

#include "base/Xoshiro.h"
#include "engine/Demandes.h"
#include "files/Profil.h"
#include "historique/Epoques.h"
#include "historique/Hasard.h"
#include "historique/Historique.h"
#include "historique/MiseAJour.h"
#include "historique/Retro.h"
#include "historique/Sorties.h"
#include "lottery/Catalogue.h"
#include "lottery/FichierFormat.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>

namespace {

using Arguments::Refus;

// Never returns: the thrown Refus carries the message key and its arguments to the caller, so code
// after a call runs only when its check passed.
[[noreturn]] void refuser(const char* cle, QStringList arguments = {})
{
    throw Refus { QString::fromLatin1(cle), std::move(arguments) };
}

// A date of the range, within the history's first and last draws.
QDate borne(const QString& option, const QString& texte, const Historique::Histoire& h)
{
    // No text means no bound: the invalid date is skipped by the du > au test in executer and is
    // handed on to Retro::Plage as it is.
    if (texte.isEmpty())
        return {};
    const QDate d = QDate::fromString(texte, Qt::ISODate);
    const QDate premier = h.tirages.first().date;
    const QDate dernier = h.tirages.last().date;
    // The bound must lie between the dates of the first and last stored draws. For a history
    // running from 2020-01-04 to 2024-06-29, "--from 2019-12-31" is refused, and the message gets
    // the option, the text and both ends.
    if (d < premier || d > dernier)
        refuser("HorsHistoire", { option, texte, premier.toString(Qt::ISODate), dernier.toString(Qt::ISODate) });
    return d;
}

} // namespace

QString Historiques::integre(const QString& dossierProgramme, const Format& format)
{
    return Historique::integre(dossierProgramme, format.id);
}

QList<std::vector<int>> Historiques::lignesPassees(const QString& dossierProgramme, const Format& format)
{
    QList<std::vector<int>> lignes;
    const QString chemin = integre(dossierProgramme, format);
    if (chemin.isEmpty())
        return lignes;
    // Only the main numbers of each draw are kept. A load that throws Echec leaves the list empty,
    // since the throw comes before any draw is appended.
    try {
        for (const Historique::Tirage& t : Historique::charger(chemin, Epoques::charger(format)).tirages)
            lignes.append(t.principal);
    } catch (const Echec&) {
        // A history that does not read flags nothing.
    }
    return lignes;
}

int Historiques::executer(const Arguments::Commande& c, const Format& format, const QString& dossierProgramme,
    const QString& dossierReglages, QTextStream& sortie, const FichierLangue& langue, const QLocale& locale)
{
    QList<Epoques::Epoque> epoques;
    try {
        epoques = Epoques::charger(format);
    } catch (const FichierFormat::Refus& r) {
        // An epoch refusal becomes a console refusal carrying the format file's message in the
        // chosen language.
        refuser("EpoquesRefusees", { FichierFormat::message(r, langue) });
    }
    QString chemin = c.historique;
    // "builtin" and "saved" are keywords, and any other text is used as a file path as given. A
    // missing built-in or saved copy is refused here, before anything is read.
    if (chemin == QLatin1String("builtin")) {
        chemin = integre(dossierProgramme, format);
        if (chemin.isEmpty())
            refuser("HistoireInconnue", { format.id });
    } else if (chemin == QLatin1String("saved")) {
        chemin = MiseAJour::chemin(dossierReglages, format.id);
        if (!QFileInfo(chemin).isFile())
            refuser("HistoireNonGardee", { format.id });
    }
    Historique::Histoire h;
    try {
        h = Historique::charger(chemin, epoques);
    } catch (const Historique::Refus& r) {
        // The history's refusal keeps its key and arguments, with the format id appended as the
        // last argument.
        throw Refus { r.cle(), r.arguments() + QStringList { format.id } };
    }
    const QDate du = borne(QStringLiteral("--from"), c.du, h);
    const QDate au = borne(QStringLiteral("--to"), c.au, h);
    // Reversed bounds, e.g. --from 2023-06-01 --to 2023-01-01, are refused, and a single bound is
    // never compared.
    if (du.isValid() && au.isValid() && du > au)
        refuser("PlageVide", { c.du, c.au });
    const Retro::Plage plage { epoques, h, du, au };
    // Bounds inside the history can still enclose no draw, e.g. two dates falling between
    // consecutive draws.
    if (Retro::tiragesDe(plage).empty())
        refuser("PlageSansTirage", { c.du, c.au });

    Retro::Demande d;
    for (const QString& texte : c.choix) {
        const Arguments::Ligne l = Arguments::lireLigne(texte);
        // Picks are checked against the last epoch's format only, not against earlier epochs'
        // rules.
        if (!Demandes::ligne(epoques.last().format, l.choix, l.avecSecond).accepte())
            refuser("HistoireChoix", { texte, format.id });
        d.lignes.push_back(l.choix);
    }
    // Without --seed a fresh seed is drawn, and it goes into the JSON object either way; threads
    // not given are passed on as 0.
    d.graine = c.graine.value_or(Xoshiro::graine());
    d.threads = c.threads.value_or(0);

    const QString code = Catalogue::codeLangue(langue);
    // Unlike the seed in Sorties::json, this seed is always written as a string, whatever its
    // size.
    QJsonObject json { { QStringLiteral("format"), format.id }, { QStringLiteral("seed"), QString::number(d.graine) } };
    QString texte;
    if (c.retro) {
        const Retro::Resultat r = Retro::retro(plage, d);
        const SortiesHistoire::Retro s { r, h, format.devise, code };
        json.insert(QStringLiteral("backtest"), SortiesHistoire::jsonRetro(s));
        texte += SortiesHistoire::texteRetro(s, langue, locale) + QLatin1Char('\n');
    }
    if (c.hasard) {
        const Hasard::Resultat r = Hasard::tester(plage);
        json.insert(QStringLiteral("randomness"), SortiesHistoire::jsonHasard(r));
        texte += SortiesHistoire::texteHasard(r, langue, locale) + QLatin1Char('\n');
    }
    if (!c.strategie.isEmpty()) {
        // Any strategy text other than "hot" runs as cold.
        const Retro::Strategie st { c.strategie == QLatin1String("hot"), c.fenetre };
        // The strategy needs `fenetre` draws before the first it plays.
        const std::vector<int> joues = Retro::tiragesDe(plage);
        // With a window of 10, a range whose last listed draw is 7 is refused, and so is an empty
        // one.
        if (joues.empty() || joues.back() < st.fenetre)
            refuser("FenetreTropLongue", { QString::number(st.fenetre) });
        const Retro::ResultatStrategie r = Retro::strategie(plage, st, d);
        const SortiesHistoire::Strategie s { r, st, format.devise };
        json.insert(QStringLiteral("strategy"), SortiesHistoire::jsonStrategie(s));
        texte += SortiesHistoire::texteStrategie(s, langue, locale) + QLatin1Char('\n');
    }
    // Only one form is printed; the text sections follow the order back-test, chance, strategy,
    // each followed by an extra newline.
    if (c.json)
        sortie << QJsonDocument(json).toJson(QJsonDocument::Indented);
    else
        sortie << texte;
    sortie << Qt::flush;
    return 0;
}
