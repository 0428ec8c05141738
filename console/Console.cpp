#include "console/Console.h"

#include "base/DossierProgramme.h"
#include "base/Ecriture.h"
#include "base/Echec.h"
#include "base/Erreurs.h"
#include "base/Sections.h"
#include "console/Arguments.h"
#include "console/Historiques.h"
#include "figures/Sorties.h"
#include "drawing/Dessins.h"
#include "engine/Demandes.h"
#include "files/Profil.h"
#include "lottery/Argent.h"
#include "lottery/Catalogue.h"
#include "lottery/Cotes.h"
#include "lottery/FichierFormat.h"
#include "engine/Moteur.h"
#include "base/Xoshiro.h"
#include "engine/Vies.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>
#include <thread>

namespace {

using Arguments::Refus;

// The language spoken without "--lang": the system's, French or else English.
QString langueParDefaut(const QLocale& systeme)
{
    return systeme.language() == QLocale::French ? QStringLiteral("Francais") : QStringLiteral("English");
}

[[noreturn]] void refuser(const char* cle, QStringList arguments = {})
{
    throw Refus { QString::fromLatin1(cle), std::move(arguments) };
}

// A format file refused, carried up to the message.
struct FormatRefuse {
    FichierFormat::Refus refus;
};

// The language asked for, read before the rest so that a refusal of the
// rest speaks it: the last "--lang" given, else `defaut`.
QString langueDemandee(const QStringList& arguments, const QString& defaut)
{
    QString langue = defaut;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--lang") && i + 1 < arguments.size())
            langue = arguments[i + 1];
        else if (arguments[i].startsWith(QLatin1String("--lang=")))
            langue = arguments[i].mid(7);
    }
    return langue;
}

QString texte(const FichierLangue& langue, const char* cle)
{
    const QString t = langue.TexteLangue(Sections::Console, QString::fromLatin1(cle));
    // The texts of real draws have a section of their own.
    return t.isEmpty() ? langue.TexteLangue(Sections::Historique, QString::fromLatin1(cle)) : t;
}

QString message(const FichierLangue& langue, const Refus& refus)
{
    QString m = langue.TexteLangue(Sections::Console, refus.cle);
    if (m.isEmpty())
        m = langue.TexteLangue(Sections::Historique, refus.cle);
    // Without a language file, the key and what fills it still tell.
    if (m.isEmpty())
        return refus.cle + QStringLiteral(": ") + refus.arguments.join(QLatin1Char(' '));
    for (const QString& a : refus.arguments)
        m = m.arg(a);
    return m;
}

// A failure of the engine in the player's language: what it means for the
// run, the catalogue's words only when the language file has none.
QString messageEchec(const FichierLangue& langue, const Echec& e)
{
    const char* cle = nullptr;
    switch (e.numero()) {
    case Erreurs::Depassement:
        cle = "EchecDepassement";
        break;
    case Erreurs::MemoireInsuffisante:
        cle = "EchecMemoire";
        break;
    default:
        cle = "EchecMoteur";
        break;
    }
    const QString m = texte(langue, cle);
    return m.isEmpty() ? e.description() : m.arg(QString::number(e.numero()));
}

// The help fits a console window of 80 columns.
constexpr qsizetype Colonnes = 79;

// `texte` cut into lines of at most `largeur` characters, at blanks.
QStringList plier(const QString& texte, qsizetype largeur)
{
    QStringList lignes;
    QString ligne;
    for (const QString& mot : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!ligne.isEmpty() && ligne.size() + 1 + mot.size() > largeur) {
            lignes << ligne;
            ligne.clear();
        }
        ligne += (ligne.isEmpty() ? QString() : QStringLiteral(" ")) + mot;
    }
    lignes << ligne;
    return lignes;
}

QString aide(const FichierLangue& langue)
{
    const std::pair<const char*, const char*> options[] = {
        { "--list", "AideListe" },
        { "--format ID|FILE", "AideFormat" },
        { "--odds", "AideCotes" },
        { "--draws N", "AideTirages" },
        { "--years Y", "AideAnnees" },
        { "--per-week W", "AideParSemaine" },
        { "--lines L", "AideLignes" },
        { "--picks \"1 2 3 4 5 + 6 7\"", "AideChoix" },
        { "--jackpot AMOUNT", "AideJackpot" },
        { "--seed S", "AideGraine" },
        { "--threads T", "AideThreads" },
        { "--addon", "AideOption" },
        { "--lifetimes N", "AideVies" },
        { "--share k/n", "AidePart" },
        { "--wheel K", "AideRoue" },
        { "--csv FILE", "AideCsv" },
        { "--png FILE", "AidePng" },
        { "--pdf FILE", "AidePdf" },
        { "--history builtin|saved|FILE", "AideHistoire" },
        { "--from DATE, --to DATE", "AideDates" },
        { "--backtest", "AideRetro" },
        { "--randomness", "AideHasard" },
        { "--strategy hot|cold", "AideStrategie" },
        { "--window W", "AideFenetre" },
        { "--json", "AideJson" },
        { "--lang English|Francais", "AideLangue" },
        { "--help", "AideAide" },
    };
    QString t = texte(langue, "Usage") + QLatin1Char('\n');
    t += QStringLiteral("  vobi-simulation --list [--json]\n"
                        "  vobi-simulation --format ID|FILE --odds [--json]\n"
                        "  vobi-simulation --format ID|FILE --draws N | --years Y [--per-week W]\n"
                        "      [--lines L] [--picks \"1 2 3 4 5 + 6 7\"] [--jackpot AMOUNT] [--addon]\n"
                        "      [--seed S] [--threads T] [--json]\n"
                        "  vobi-simulation --format ID|FILE --lifetimes N --years Y | --draws N\n"
                        "      [--per-week W] [--lines L | --wheel K] [--picks ...] [--share k/n]\n"
                        "      [--addon] [--csv FILE] [--png FILE] [--pdf FILE] [--json] ...\n"
                        "  vobi-simulation --format ID|FILE --history builtin|saved|FILE\n"
                        "      [--from DATE] [--to DATE] [--backtest --picks ...] [--randomness]\n"
                        "      [--strategy hot|cold [--window W]]\n"
                        "      [--seed S] [--threads T] [--json]\n\n");
    qsizetype largeur = 0;
    for (const auto& [option, cle] : options)
        largeur = std::max(largeur, qsizetype(qstrlen(option)));
    const QString marge(largeur + 4, QLatin1Char(' '));
    for (const auto& [option, cle] : options) {
        QStringList lignes;
        for (const QString& l : texte(langue, cle).split(QStringLiteral("\r\n")))
            lignes += plier(l, Colonnes - marge.size());
        t += QStringLiteral("  ") + QString::fromLatin1(option).leftJustified(largeur) + QStringLiteral("  ") + lignes.value(0)
            + QLatin1Char('\n');
        for (qsizetype i = 1; i < lignes.size(); ++i)
            t += marge + lignes[i] + QLatin1Char('\n');
    }
    t += QLatin1Char('\n') + plier(texte(langue, "AideStatut"), Colonnes).join(QLatin1Char('\n')) + QLatin1Char('\n');
    return t;
}

// The format asked for: a file, or an identifier of the catalogue. Raises
// FormatRefuse or Refus.
Format trouverFormat(const QString& demande, const Catalogue& catalogue)
{
    if (Arguments::estFichier(demande)) {
        try {
            return FichierFormat::charger(demande);
        } catch (const FichierFormat::Refus& refus) {
            throw FormatRefuse { refus };
        }
    }
    if (const Format* f = catalogue.trouver(demande))
        return *f;
    // A file of that name that did not load: its refusal tells why.
    for (const FichierFormat::Refus& refus : catalogue.refus()) {
        if (refus.fichier() == demande + QStringLiteral(".json"))
            throw FormatRefuse { refus };
    }
    refuser("FormatInconnu", { demande });
}

// A verdict of the engine's checks in the console's words: `texte` is what
// the player typed that it judges (a line of picks), else the format's
// identifier. Raises Refus unless the request is accepted.
void verifier(const Demandes::Verdict& v, const QString& texte = {})
{
    using F = Demandes::Faute;
    const auto n = [&v](std::size_t i) { return QString::number(v.figures.at(i)); };
    switch (v.faute) {
    case F::Aucune: return;
    case F::NumerosCompte: refuser("ChoixCompte", { texte, n(1), n(0) });
    case F::NumerosBornes: refuser("ChoixBornes", { texte, n(0), n(1) });
    case F::NumerosDouble: refuser("ChoixDouble", { texte, n(0) });
    case F::SansSecond: refuser("ChoixSansSecond", { texte });
    case F::SecondManquant: refuser("ChoixSecond", { texte, n(0) });
    case F::ChoixTrop: refuser("ChoixTrop", { n(0), n(1) });
    case F::Lignes: refuser("Nombre", { QStringLiteral("--lines"), n(0), QStringLiteral("1"), n(1) });
    case F::LignesParPartie: refuser("LignesParPartie", { n(0), n(1) });
    case F::ParSemaine: refuser("Nombre", { QStringLiteral("--per-week"), n(0), QStringLiteral("1"), n(1) });
    case F::Annees: refuser("Nombre", { QStringLiteral("--years"), n(0), QStringLiteral("1"), n(1) });
    case F::Tirages: refuser("TropDeTirages", { n(0), n(1) });
    case F::Roue: refuser("Roue", { n(0), n(1), n(2), n(3), n(4) });
    case F::Part: refuser("Part", { n(0) + QLatin1Char('/') + n(1), n(2) });
    case F::Vies: refuser("Nombre", { QStringLiteral("--lifetimes"), n(0), QStringLiteral("1"), n(1) });
    case F::SansJackpot: refuser("SansJackpot", { texte });
    case F::SansOption: refuser("SansOption", { texte });
    case F::Depense: refuser("DepenseTrop", { n(0), n(1) });
    case F::Plafond: refuser("Plafond", { n(0), texte, n(1) });
    case F::SommeUnique: refuser("SommeUnique", { texte });
    }
}

// A line's picks as typed, judged against the format's drums.
Moteur::Choix lireLigne(const Format& format, const QString& texte)
{
    const Arguments::Ligne lu = Arguments::lireLigne(texte);
    verifier(Demandes::ligne(format, lu.choix, lu.avecSecond), texte);
    return lu.choix;
}

// The draws the command asks for: a count, or years at `parSemaine` a week.
std::uint64_t tiragesDemandes(const Arguments::Commande& c, int parSemaine, std::uint64_t tiragesMax)
{
    std::uint64_t tirages = 0;
    if (c.tirages) {
        tirages = *c.tirages;
        verifier(Demandes::tirages(tirages, tiragesMax));
    } else {
        verifier(Demandes::annees(std::uint64_t(*c.annees), parSemaine, tiragesMax, tirages));
    }
    return tirages;
}

// The lines a draw: those given, else the lines picked in whole plays (one
// play without picks).
int lignesDemandees(const Arguments::Commande& c, const Format& format)
{
    const int parPartie = std::max(format.lignesParPartie, 1);
    const int lignes = c.lignes.value_or((std::max(int(c.choix.size()), 1) + parPartie - 1) / parPartie * parPartie);
    verifier(Demandes::lignes(format, std::uint64_t(lignes), std::uint64_t(c.choix.size())));
    return lignes;
}

// The run the command asks for, checked against the format.
Moteur::Demande demande(const Arguments::Commande& c, const Format& format, int parSemaine, std::optional<qint64> jackpot)
{
    Moteur::Demande d;
    d.format = format;
    d.jackpot = jackpot;
    d.option = c.option;
    d.tirages = tiragesDemandes(c, parSemaine, Moteur::TiragesMax);
    const int lignes = lignesDemandees(c, format);
    verifier(Demandes::depense(format, d.tirages, std::uint64_t(lignes), c.option));
    for (int i = 0; i < lignes; ++i) {
        if (i < c.choix.size())
            d.lignes.push_back(lireLigne(format, c.choix[i]));
        else
            d.lignes.push_back(std::nullopt);
    }
    // A seed that a JSON number holds whole, so that a run can be replayed
    // from its output.
    d.graine = c.graine.value_or(Xoshiro::graine() & ((std::uint64_t(1) << 53) - 1));
    d.threads = c.threads.value_or(0);
    return d;
}

// A full wheel of `nombre` numbers: those of the one line of picks given,
// else 1 to `nombre` (any numbers have the same law), each line with the
// second drum's picks given, else its first numbers.
std::vector<std::optional<Moteur::Choix>> roue(const Arguments::Commande& c, const Format& format, int nombre)
{
    verifier(Demandes::roue(format, std::uint64_t(nombre)));
    if (c.choix.size() > 1)
        refuser("RoueChoix");
    Moteur::Choix choix;
    if (c.choix.isEmpty()) {
        for (int n = 1; n <= nombre; ++n)
            choix.principal.push_back(n);
        for (int n = 1; format.second && n <= format.second->choisis; ++n)
            choix.second.push_back(n);
    } else {
        // The picks checked as a line of `nombre` numbers.
        Format large = format;
        large.principal.choisis = nombre;
        choix = lireLigne(large, c.choix.front());
    }
    std::vector<std::optional<Moteur::Choix>> toutes;
    for (Moteur::Choix& l : Vies::roue(format, choix.principal, choix.second))
        toutes.emplace_back(std::move(l));
    return toutes;
}

// The lifetimes the command asks for, checked against the format.
Vies::Demande demandeVies(const Arguments::Commande& c, const Format& format, int parSemaine, std::optional<qint64> jackpot)
{
    const std::uint64_t tirages = tiragesDemandes(c, parSemaine, Vies::TiragesMax);
    verifier(Demandes::vies(*c.vies));
    if (c.part)
        verifier(Demandes::part(std::uint64_t(c.part->first), std::uint64_t(c.part->second)));
    if (!c.roue)
        verifier(Demandes::depense(format, tirages, std::uint64_t(lignesDemandees(c, format)), c.option));
    Arguments::Commande sansDuree = c;
    sansDuree.tirages = 1;
    if (c.roue)
        sansDuree.choix.clear();
    const Moteur::Demande m = demande(sansDuree, format, parSemaine, jackpot);
    Vies::Demande d;
    d.habitude.format = format;
    d.habitude.lignes = c.roue ? roue(c, format, *c.roue) : m.lignes;
    d.habitude.tirages = tirages;
    d.habitude.parSemaine = parSemaine;
    d.habitude.option = c.option;
    d.habitude.jackpot = jackpot;
    if (c.part) {
        d.habitude.parts = c.part->first;
        d.habitude.partsGroupe = c.part->second;
    }
    d.vies = *c.vies;
    d.graine = m.graine;
    d.threads = m.threads;
    return d;
}

// Plays the run of `d` on an execution `E` (of draws, of lifetimes); past
// the delay, its progress shows on a terminal, in the words of `cle`.
template <class E, class D>
auto jouer(const D& d, Console::Environnement& env, const FichierLangue& langue, const char* cle)
{
    E execution;
    execution.lancer(d);
    QElapsedTimer montre;
    montre.start();
    bool montree = false;
    qint64 derniere = 0;
    while (!execution.fini()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // A quarter of a second between two lines of progress.
        const qint64 maintenant = montre.elapsed();
        if (env.terminal && maintenant >= env.delaiProgression && (!montree || maintenant - derniere >= 250)) {
            derniere = maintenant;
            const std::uint64_t fait = execution.fait();
            const std::uint64_t total = std::max<std::uint64_t>(execution.total(), 1);
            env.erreurs << '\r'
                        << texte(langue, cle)
                               .arg(fait * 100 / total)
                               .arg(env.locale.toString(qulonglong(fait)), env.locale.toString(qulonglong(total)))
                        << Qt::flush;
            montree = true;
        }
    }
    execution.attendre();
    if (montree) {
        const QString total = env.locale.toString(qulonglong(execution.total()));
        env.erreurs << '\r' << texte(langue, cle).arg(100).arg(total, total) << '\n' << Qt::flush;
    }
    return execution.resultat();
}

// Why a file was not written: the system's reason, else that it is not whole.
QString raison(const QString& erreur, const FichierLangue& langue)
{
    return erreur.isEmpty() ? texte(langue, "EcritureIncomplete") : erreur;
}

// Writes `contenu` to the file `chemin`, whole or not at all; raises Refus
// when it cannot.
void ecrire(const QString& chemin, const QByteArray& contenu, const FichierLangue& langue)
{
    QString erreur;
    if (!Ecriture::ecrire(chemin, contenu, &erreur))
        refuser("Ecriture", { chemin, raison(erreur, langue) });
}

// The histogram of the lifetimes' nets as PNG, and the one-page summary as
// PDF; raises Refus when a file cannot be written.
void dessiner(const Arguments::Commande& c, const Sorties::Figures& figures, const Sorties::ViesJouees& vies,
    const QLocale& locale, const FichierLangue& langue)
{
    const Vies::Resultat& r = vies.resultat;
    const QImage image = Dessins::histogrammeNets(r, Sorties::textesImages(figures, r, langue, locale, false));
    QString erreur;
    if (!c.png.isEmpty() && !Dessins::ecrirePng(c.png, image, &erreur))
        refuser("Ecriture", { c.png, raison(erreur, langue) });
    if (!c.pdf.isEmpty()) {
        const QImage chemins = Dessins::cheminsVies(r, Sorties::textesImages(figures, r, langue, locale, true));
        if (!Dessins::ecrirePdf(c.pdf, Sorties::resume(figures, vies, langue, locale), { image, chemins }, &erreur))
            refuser("Ecriture", { c.pdf, raison(erreur, langue) });
    }
}

int executer(const QStringList& arguments, Console::Environnement& env, FichierLangue& langue)
{
    const Arguments::Commande c = Arguments::lire(arguments);
    if ((!c.png.isEmpty() || !c.pdf.isEmpty()) && !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        refuser("SansDessin");
    if (c.action == Arguments::Action::Aide) {
        env.sortie << aide(langue) << Qt::flush;
        return 0;
    }
    const QString code = Catalogue::codeLangue(langue);
    const Catalogue catalogue(env.dossierProgramme, env.dossierReglages);
    if (c.action == Arguments::Action::Liste) {
        if (c.json) {
            env.sortie << QJsonDocument(Sorties::jsonListe(catalogue, code, langue)).toJson(QJsonDocument::Indented);
        } else {
            env.sortie << Sorties::texteListe(catalogue, code, langue);
            for (const FichierFormat::Refus& refus : catalogue.refus())
                env.erreurs << texte(langue, "NonCharge").arg(FichierFormat::message(refus, langue)) << '\n';
        }
        env.sortie << Qt::flush;
        env.erreurs << Qt::flush;
        return 0;
    }

    const Format format = trouverFormat(c.format, catalogue);
    if (c.action == Arguments::Action::Histoire)
        return Historiques::executer(c, format, env.dossierProgramme, env.dossierReglages, env.sortie, langue, env.locale);
    Cotes::Reglages reglages;
    if (c.option)
        verifier(Demandes::option(format), format.id);
    reglages.option = c.option;
    if (!c.jackpot.isEmpty()) {
        verifier(Demandes::jackpot(format), format.id);
        try {
            reglages.jackpot = Argent::lire(c.jackpot, format.devise);
        } catch (const Echec&) {
            refuser("Montant", { c.jackpot, format.devise });
        }
        const Demandes::Verdict v = Demandes::jackpot(format, *reglages.jackpot);
        if (v.faute == Demandes::Faute::Plafond) {
            refuser("Plafond", { Argent::afficher({ v.figures[0], format.devise }, env.locale), format.id,
                                   Argent::afficher({ v.figures[1], format.devise }, env.locale) });
        }
    }
    Valeur::Reglages valeur;
    if (c.comptant) {
        verifier(Demandes::comptant(format), format.id);
        valeur.comptant = c.comptant;
    }
    if (c.ventes) {
        verifier(Demandes::jackpot(format), format.id);
        valeur.ventes = c.ventes;
    }
    if (c.impot) {
        Impot impot;
        impot.taux = *c.impot;
        valeur.impot = impot;
    }
    // The lines the player picked, for their popularity; a wheel's numbers
    // are no line.
    QList<Moteur::Choix> choix;
    if (!c.roue) {
        for (const QString& ligne : c.choix)
            choix.append(lireLigne(format, ligne));
    }
    Sorties::Figures figures(format, code, reglages, valeur, choix);
    if (!choix.isEmpty())
        figures.passes = Historiques::lignesPassees(env.dossierProgramme, format);
    if (c.action == Arguments::Action::Cotes) {
        if (c.json)
            env.sortie << QJsonDocument(Sorties::json(figures, nullptr)).toJson(QJsonDocument::Indented);
        else
            env.sortie << Sorties::texte(figures, nullptr, langue, env.locale);
        env.sortie << Qt::flush;
        return 0;
    }

    const int parSemaine = c.parSemaine.value_or(int(format.jours.size()));
    if (parSemaine <= 0)
        refuser("SansJours", { format.id });
    verifier(Demandes::parSemaine(std::uint64_t(parSemaine)));
    if (c.action == Arguments::Action::Vies) {
        const Vies::Demande d = demandeVies(c, format, parSemaine, reglages.jackpot);
        const Vies::Resultat resultat = jouer<Vies::Execution>(d, env, langue, "ProgressionVies");
        const Sorties::ViesJouees vies { resultat, d.graine };
        if (!c.csv.isEmpty()) {
            ecrire(c.csv, Sorties::csvPaliers(figures, vies, langue), langue);
            ecrire(Sorties::cheminTotaux(c.csv), Sorties::csvTotaux(figures, vies, langue), langue);
        }
        if (!c.png.isEmpty() || !c.pdf.isEmpty())
            dessiner(c, figures, vies, env.locale, langue);
        if (c.json) {
            QJsonObject o = Sorties::json(figures, nullptr);
            o.insert(QStringLiteral("seed"), Sorties::jsonGraine(d.graine));
            o.insert(QStringLiteral("lifetimes"), Sorties::jsonVies(figures, vies));
            env.sortie << QJsonDocument(o).toJson(QJsonDocument::Indented);
        } else {
            env.sortie << Sorties::texte(figures, nullptr, langue, env.locale) << QLatin1Char('\n')
                       << Sorties::texteVies(figures, vies, langue, env.locale);
        }
        env.sortie << Qt::flush;
        return 0;
    }
    const Moteur::Demande d = demande(c, format, parSemaine, reglages.jackpot);
    const Moteur::Resultat resultat = jouer<Moteur::Execution>(d, env, langue, "Progression");
    const Sorties::Partie partie { resultat, d.graine, parSemaine };
    if (c.json)
        env.sortie << QJsonDocument(Sorties::json(figures, &partie)).toJson(QJsonDocument::Indented);
    else
        env.sortie << Sorties::texte(figures, &partie, langue, env.locale);
    env.sortie << Qt::flush;
    return 0;
}

} // namespace

bool Console::dessine(const QStringList& arguments)
{
    return Arguments::dessine(arguments);
}

int Console::executer(const QStringList& arguments, Environnement& env)
{
    const DossierProgramme programme(env.dossierProgramme);
    FichierLangue langue;
    const auto refus = [&env, &langue](const QString& m) {
        env.erreurs << "vobi-simulation: " << m << '\n';
        const QString suite = texte(langue, "VoirAide");
        if (!suite.isEmpty())
            env.erreurs << suite << '\n';
        env.erreurs << Qt::flush;
        return StatutRefus;
    };

    const QString defaut = langueParDefaut(env.locale);
    const QString demandee = langueDemandee(arguments, defaut);
    const bool nomSimple = !demandee.isEmpty() && !demandee.contains(QLatin1Char('/')) && !demandee.contains(QLatin1Char('\\'));
    langue.deriver(programme, demandee);
    if (!nomSimple || !QFileInfo(langue.chemin()).isFile()) {
        langue.deriver(programme, defaut);
        return refus(message(langue, Refus { QStringLiteral("Langue"), { demandee } }));
    }
    try {
        // Numbers, money and dates as the language writes them, whatever
        // the system's locale.
        Environnement selonLangue = env;
        selonLangue.locale = langue.locale();
        const int statut = ::executer(arguments, selonLangue, langue);
        // A full disk or a closed pipe: what was asked did not all come out.
        env.sortie.flush();
        if (env.sortie.status() != QTextStream::Ok) {
            const auto* fichier = qobject_cast<const QFileDevice*>(env.sortie.device());
            return refus(message(langue, Refus { QStringLiteral("EcritureSortie"), { fichier ? fichier->errorString() : QString() } }));
        }
        return statut;
    } catch (const Refus& r) {
        return refus(message(langue, r));
    } catch (const FormatRefuse& f) {
        return refus(FichierFormat::message(f.refus, langue));
    } catch (const Echec& e) {
        return refus(messageEchec(langue, e));
    }
}
