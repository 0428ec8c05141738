#include "console/Console.h"

#include "base/DossierProgramme.h"
#include "base/Echec.h"
#include "base/Sections.h"
#include "console/Arguments.h"
#include "console/Sorties.h"
#include "files/Profil.h"
#include "game/Argent.h"
#include "game/Catalogue.h"
#include "game/Cotes.h"
#include "game/FichierFormat.h"
#include "game/Moteur.h"
#include "game/Tirage.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

namespace {

using Arguments::Refus;

const QString LangueParDefaut = QStringLiteral("Francais");

[[noreturn]] void refuser(const char* cle, QStringList arguments = {})
{
    throw Refus { QString::fromLatin1(cle), std::move(arguments) };
}

// A format file refused, carried up to the message.
struct FormatRefuse {
    FichierFormat::Refus refus;
};

// The language asked for, read before the rest so that a refusal of the
// rest speaks it: the last "--lang" given.
QString langueDemandee(const QStringList& arguments)
{
    QString langue = LangueParDefaut;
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
    return langue.TexteLangue(Sections::Console, QString::fromLatin1(cle));
}

QString message(const FichierLangue& langue, const Refus& refus)
{
    QString m = langue.TexteLangue(Sections::Console, refus.cle);
    // Without a language file, the key and what fills it still tell.
    if (m.isEmpty())
        return refus.cle + QStringLiteral(": ") + refus.arguments.join(QLatin1Char(' '));
    for (const QString& a : refus.arguments)
        m = m.arg(a);
    return m;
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
        { "--json", "AideJson" },
        { "--lang English|Francais", "AideLangue" },
        { "--help", "AideAide" },
    };
    QString t = texte(langue, "Usage") + QLatin1Char('\n');
    t += QStringLiteral("  vobi-simulation --list [--json]\n"
                        "  vobi-simulation --format ID|FILE --odds [--json]\n"
                        "  vobi-simulation --format ID|FILE --draws N | --years Y [--per-week W] [--lines L]\n"
                        "      [--picks \"1 2 3 4 5 + 6 7\"] [--jackpot AMOUNT] [--seed S] [--threads T] [--json]\n\n");
    qsizetype largeur = 0;
    for (const auto& [option, cle] : options)
        largeur = std::max(largeur, qsizetype(qstrlen(option)));
    for (const auto& [option, cle] : options) {
        const QStringList lignes = texte(langue, cle).split(QStringLiteral("\r\n"));
        t += QStringLiteral("  ") + QString::fromLatin1(option).leftJustified(largeur) + QStringLiteral("  ") + lignes.value(0)
            + QLatin1Char('\n');
        for (qsizetype i = 1; i < lignes.size(); ++i)
            t += QString(largeur + 4, QLatin1Char(' ')) + lignes[i] + QLatin1Char('\n');
    }
    t += QLatin1Char('\n') + texte(langue, "AideStatut") + QLatin1Char('\n');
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

// A line's picks, checked against the format's drums as the main window
// checks its own: each from 1 to the drum's size, none twice, as many as
// the drum asks for.
Moteur::Choix verifierChoix(const Format& format, const QString& texte)
{
    const Arguments::Choix lu = Arguments::lireChoix(texte);
    const auto verifier = [&texte](const std::vector<int>& nombres, const Tambour& tambour) {
        if (int(nombres.size()) != tambour.choisis)
            refuser("ChoixCompte", { texte, QString::number(tambour.choisis), QString::number(nombres.size()) });
        std::set<int> vus;
        for (int n : nombres) {
            if (n < 1 || n > tambour.taille)
                refuser("ChoixBornes", { texte, QString::number(n), QString::number(tambour.taille) });
            if (!vus.insert(n).second)
                refuser("ChoixDouble", { texte, QString::number(n) });
        }
    };
    verifier(lu.principal, format.principal);
    if (format.second && format.second->choisis > 0) {
        if (!lu.avecSecond)
            refuser("ChoixSecond", { texte, QString::number(format.second->choisis) });
        verifier(lu.second, *format.second);
    } else if (lu.avecSecond) {
        refuser("ChoixSansSecond", { texte });
    }
    return { lu.principal, lu.second };
}

// The run the command asks for, checked against the format.
Moteur::Demande demande(const Arguments::Commande& c, const Format& format, int parSemaine, std::optional<qint64> jackpot)
{
    Moteur::Demande d;
    d.format = format;
    d.jackpot = jackpot;
    if (c.tirages) {
        d.tirages = *c.tirages;
    } else {
        const std::uint64_t tirages = std::uint64_t(*c.annees) * 52u * std::uint64_t(parSemaine);
        if (tirages > Moteur::TiragesMax)
            refuser("TropDeTirages", { QString::number(tirages), QString::number(Moteur::TiragesMax) });
        d.tirages = tirages;
    }
    const int parPartie = std::max(format.lignesParPartie, 1);
    int lignes = c.lignes.value_or(0);
    if (!c.lignes) {
        // The lines picked, in whole plays; one play without picks.
        lignes = std::max(int(c.choix.size()), 1);
        lignes = (lignes + parPartie - 1) / parPartie * parPartie;
    } else if (lignes % parPartie != 0) {
        refuser("LignesParPartie", { QString::number(lignes), QString::number(parPartie) });
    }
    if (c.choix.size() > lignes)
        refuser("ChoixTrop", { QString::number(c.choix.size()), QString::number(lignes) });
    if (std::size_t(lignes) > Moteur::LignesMax)
        refuser("Nombre", { QStringLiteral("--lines"), QString::number(lignes), QStringLiteral("1"), QString::number(Moteur::LignesMax) });
    for (int i = 0; i < lignes; ++i) {
        if (i < c.choix.size())
            d.lignes.push_back(verifierChoix(format, c.choix[i]));
        else
            d.lignes.push_back(std::nullopt);
    }
    // A seed that a JSON number holds whole, so that a run can be replayed
    // from its output.
    d.graine = c.graine.value_or(Tirage::graine() & ((std::uint64_t(1) << 53) - 1));
    d.threads = c.threads.value_or(0);
    return d;
}

// Plays the run; past the delay, its progress shows on a terminal.
Moteur::Resultat jouer(const Moteur::Demande& d, Console::Environnement& env, const FichierLangue& langue)
{
    Moteur::Execution execution;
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
                        << texte(langue, "Progression")
                               .arg(fait * 100 / total)
                               .arg(env.locale.toString(qulonglong(fait)), env.locale.toString(qulonglong(total)))
                        << Qt::flush;
            montree = true;
        }
    }
    execution.attendre();
    if (montree) {
        const QString total = env.locale.toString(qulonglong(execution.total()));
        env.erreurs << '\r' << texte(langue, "Progression").arg(100).arg(total, total) << '\n' << Qt::flush;
    }
    return execution.resultat();
}

int executer(const QStringList& arguments, Console::Environnement& env, FichierLangue& langue)
{
    const Arguments::Commande c = Arguments::lire(arguments);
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
    Cotes::Reglages reglages;
    if (!c.jackpot.isEmpty()) {
        if (Cotes::palierJackpot(format) < 0)
            refuser("SansJackpot", { format.id });
        try {
            reglages.jackpot = Argent::lire(c.jackpot, format.devise);
        } catch (const Echec&) {
            refuser("Montant", { c.jackpot, format.devise });
        }
    }
    const Sorties::Figures figures(format, code, reglages);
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
    const Moteur::Demande d = demande(c, format, parSemaine, reglages.jackpot);
    const Moteur::Resultat resultat = jouer(d, env, langue);
    const Sorties::Partie partie { resultat, d.graine, parSemaine };
    if (c.json)
        env.sortie << QJsonDocument(Sorties::json(figures, &partie)).toJson(QJsonDocument::Indented);
    else
        env.sortie << Sorties::texte(figures, &partie, langue, env.locale);
    env.sortie << Qt::flush;
    return 0;
}

} // namespace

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

    const QString demandee = langueDemandee(arguments);
    const bool nomSimple = !demandee.isEmpty() && !demandee.contains(QLatin1Char('/')) && !demandee.contains(QLatin1Char('\\'));
    langue.deriver(programme, demandee);
    if (!nomSimple || !QFileInfo(langue.chemin()).isFile()) {
        langue.deriver(programme, LangueParDefaut);
        return refus(message(langue, Refus { QStringLiteral("Langue"), { demandee } }));
    }
    try {
        return ::executer(arguments, env, langue);
    } catch (const Refus& r) {
        return refus(message(langue, r));
    } catch (const FormatRefuse& f) {
        return refus(FichierFormat::message(f.refus, langue));
    } catch (const Echec& e) {
        return refus(e.description());
    }
}
