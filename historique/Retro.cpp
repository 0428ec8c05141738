/*
 * Replays lines against a range of past draws and ranks them among random players. `preparer`
 * turns each draw into bit masks plus a per-era table that maps match counts to a tier and a
 * score, so judging a line takes a few counts of shared bits and one lookup. `retro` tallies a
 * fixed set of lines draw by draw into tiers, years, money and waits. `strategie` builds one line
 * per draw from the counts of the draws before it. Both then score many random players on worker
 * threads, each from its own stream of the seed, and rank the result among them.
 */
#include "historique/Retro.h"

#include "base/Echec.h"
#include "base/Xoshiro.h"
#include "engine/Demandes.h"
#include "engine/Noyau.h"
#include "engine/Ouvriers.h"
#include "lottery/Cotes.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <numeric>

namespace {

using Noyau::Masque128;

// Bit n stands for number n, so `bas` uses bits 1 to 63 and bit 0 stays clear. There is no bonus
// mask, since bonus balls are matched against the line's main numbers.
struct Ligne {
    std::uint64_t bas = 0;   // numbers 1 to 63
    std::uint64_t haut = 0;  // 64 to 127
    std::uint64_t second = 0;
    int chiffre = 0;
};

// An era's tier for each outcome (-1 for none), by
// ((principal x bonus' + bonus) x second' + second) x 2 + digit, each count
// up to what the era draws; and its tier among all eras'.
struct Regle {
    // Example: an era drawing 5 main numbers, 1 bonus and no second drum has pasSecond 2, pasBonus
    // 4 and a table of 6 × 4 = 24; matching 3 main numbers, the bonus and the digit gives index
    // 3×4 + 1×2 + 0 + 1 = 15.
    std::vector<std::int8_t> palier;
    int pasBonus = 1;
    int pasSecond = 1;
    std::vector<int> commun;  // the era's tier -> the result's
};

// A draw made ready for the lines: its masks, its era's tiers and what one
// winning line of each tier is paid (0 when the era's prizes are unknown).
struct Coup {
    std::uint64_t bas = 0;
    std::uint64_t haut = 0;
    std::uint64_t bonusBas = 0;
    std::uint64_t bonusHaut = 0;
    std::uint64_t second = 0;
    int chiffre = -1;
    int epoque = 0;
    // This points into Preparation::regles by era, and `score` points into Preparation::scores;
    // both are set only after all the draws are built.
    const Regle* regle = nullptr;
    // What a random player scores by outcome: the tier's money, or 1 for
    // a tier met when ranking by lines (Preparation::parArgent).
    const qint64* score = nullptr;
    std::vector<qint64> gains;      // by the era's tier
    std::vector<bool> estimes;      // the era's estimate stands in for the payout
};

// Numbers outside 1 to Tambour::TailleMax set no bit, so they can never count as matched.
Masque128 masque(const std::vector<int>& nombres)
{
    Masque128 m = 0;
    for (int n : nombres) {
        if (n >= 1 && n <= Tambour::TailleMax)
            m |= Masque128(1) << n;
    }
    return m;
}

// Everything the lines need of the range, once.
// Its draws point into its own tables: moved, never copied.
struct Preparation {
    Preparation() = default;
    // Move-only because coups hold pointers into regles and scores: a copy would leave them aimed
    // at the source's tables, while a move hands the buffers over intact.
    Preparation(const Preparation&) = delete;
    Preparation(Preparation&&) = default;

    std::vector<Coup> coups;
    std::vector<Regle> regles;
    std::vector<qint64> scores;  // every draw's scores by outcome, one after the other
    QList<Retro::Palier> paliers;
    QList<Retro::EpoqueJouee> epoques;
    std::vector<qint64> prixParTirage;  // per era, for `lignes` lines; 0 when unknown
    std::vector<Exact::Fraction> attenduParTirage;  // per era, for `lignes` lines; 0 when prizes unknown
    bool argentPartiel = false;
    bool parArgent = false;  // some era of the range has its prizes known
};

Preparation preparer(const Retro::Plage& plage, const std::vector<int>& indices, int lignes)
{
    Preparation p;
    const auto& epoques = plage.epoques;
    // The tiers in today's order, then those only older eras had.
    QStringList ids;
    // Walking from the last era back lists today's tiers first, in today's order; a tier id met
    // again in an older era is not repeated.
    for (qsizetype e = epoques.size() - 1; e >= 0; --e) {
        for (const Palier& t : epoques[e].format.paliers) {
            if (!ids.contains(t.id)) {
                ids.append(t.id);
                p.paliers.append(Retro::Palier { t.id, t.nom, 0, 0, {}, {}, {}, false });
            }
        }
    }
    for (const Epoques::Epoque& e : epoques) {
        Regle r;
        const Format& f = e.format;
        const int seconds = f.second ? f.second->tires : 0;
        r.pasSecond = (seconds + 1) * 2;
        r.pasBonus = (f.bonus + 1) * r.pasSecond;
        // Each loop index runs up to what the era draws, so every reachable outcome has a slot; -1
        // marks outcomes that win nothing.
        r.palier.assign(std::size_t((f.principal.tires + 1) * r.pasBonus), -1);
        for (int pr = 0; pr <= f.principal.tires; ++pr)
            for (int b = 0; b <= f.bonus; ++b)
                for (int sc = 0; sc <= seconds; ++sc)
                    for (int c = 0; c < 2; ++c)
                        r.palier[std::size_t(pr * r.pasBonus + b * r.pasSecond + sc * 2 + c)]
                            = std::int8_t(f.palier(pr, b, sc, c == 1));
        for (const Palier& t : f.paliers)
            r.commun.push_back(int(ids.indexOf(t.id)));
        p.regles.push_back(std::move(r));
        // Lines are bought in whole games of lignesParPartie, so 3 lines at 2 per game cost 2
        // games. An era whose price or rules are unknown costs 0.
        const qint64 parties = (lignes + f.lignesParPartie - 1) / f.lignesParPartie;
        p.prixParTirage.push_back(e.prix && e.regles ? Noyau::produit(parties, f.prix) : 0);
        p.attenduParTirage.push_back(e.lots && e.regles
                ? Cotes::esperance(f, Cotes::calculer(f)).valeur * Exact::Fraction(Exact::Entier(lignes))
                : Exact::Fraction());
    }

    // The law of each era, for the expected counts.
    std::vector<std::uint64_t> parEpoque(std::size_t(epoques.size()));
    int derniere = -1;
    for (int i : indices) {
        const Historique::Tirage& t = plage.histoire.tirages[i];
        const Epoques::Epoque& e = epoques[t.epoque];
        const Format& f = e.format;
        Coup c;
        const Masque128 principal = masque(t.principal);
        const Masque128 bonus = masque(t.bonus);
        c.bas = std::uint64_t(principal);
        c.haut = std::uint64_t(principal >> 64);
        c.bonusBas = std::uint64_t(bonus);
        c.bonusHaut = std::uint64_t(bonus >> 64);
        c.second = std::uint64_t(masque(t.second));
        c.chiffre = t.chiffre;
        c.epoque = t.epoque;
        for (qsizetype k = 0; k < f.paliers.size(); ++k) {
            const std::size_t rang = std::size_t(k);
            qint64 g = 0;
            bool estime = false;
            if (e.lots) {
                // The payout the file gives for this rank comes first. Without one, the tier's
                // value is estimated and rounded, and flagged as an estimate when Cotes says so.
                // Eras without known prizes pay 0.
                if (rang < t.rapports.size() && t.rapports[rang]) {
                    g = *t.rapports[rang];
                } else {
                    g = qint64(Cotes::valeur(f, int(k), {}).arrondi());
                    estime = Cotes::estimationPalier(f, int(k));
                }
            }
            c.gains.push_back(g);
            c.estimes.push_back(estime);
        }
        // One era with prizes is enough to switch every draw's scores to money; argentPartiel
        // records that some draw's era lacks prizes or price.
        p.parArgent = p.parArgent || e.lots;
        p.argentPartiel = p.argentPartiel || !e.lots || !e.prix;
        p.coups.push_back(std::move(c));

        ++parEpoque[std::size_t(t.epoque)];
        // A new entry opens whenever the era differs from the previous draw's, so consecutive
        // draws of one era share an entry whose end date and count grow.
        if (p.epoques.isEmpty() || derniere != t.epoque) {
            p.epoques.append(Retro::EpoqueJouee { t.date, t.date, 0, f.prix, e.prix && e.regles, e.lots });
            derniere = t.epoque;
        }
        p.epoques.last().au = t.date;
        ++p.epoques.last().tirages;
    }
    std::vector<std::size_t> debuts;
    // Pointers are set only after every push_back on coups, and the score pointers only after
    // scores is complete, since a vector that grows may move its contents.
    for (Coup& c : p.coups) {
        c.regle = &p.regles[std::size_t(c.epoque)];
        debuts.push_back(p.scores.size());
        for (const std::int8_t k : c.regle->palier)
            p.scores.push_back(k < 0 ? 0 : p.parArgent ? c.gains[std::size_t(k)] : 1);
    }
    for (std::size_t i = 0; i < p.coups.size(); ++i)
        p.coups[i].score = p.scores.data() + debuts[i];
    // Expected counts: each tier's probability from Cotes, times the era's draws in the range,
    // times the lines, is added to the matching common tier. Eras with no draw are skipped.
    for (qsizetype e = 0; e < epoques.size(); ++e) {
        if (parEpoque[std::size_t(e)] == 0)
            continue;
        const Cotes::Table table = Cotes::calculer(epoques[e].format);
        const Exact::Fraction fois(Exact::Entier(parEpoque[std::size_t(e)]) * Exact::Entier(lignes));
        for (qsizetype k = 0; k < table.paliers.size(); ++k)
            p.paliers[p.regles[std::size_t(e)].commun[std::size_t(k)]].attendu += table.paliers[k] * fois;
    }
    return p;
}

// The outcome of a line against a draw, as the index of its era's table.
// The drums a draw lacks cost nothing.
[[gnu::always_inline]] inline std::size_t issue(const Coup& c, const Ligne& l)
{
    const Regle& r = *c.regle;
    int i = Noyau::compter(l.bas & c.bas) * r.pasBonus;
    // The empty-mask checks skip counting for drums the draw lacks; the digit adds 1 only on an
    // exact match with a digit that was drawn.
    if (c.haut)
        i += Noyau::compter(l.haut & c.haut) * r.pasBonus;
    if (c.bonusBas | c.bonusHaut)
        i += (Noyau::compter(l.bas & c.bonusBas) + Noyau::compter(l.haut & c.bonusHaut)) * r.pasSecond;
    if (c.second)
        i += Noyau::compter(l.second & c.second) * 2;
    i += c.chiffre >= 0 && c.chiffre == l.chiffre;
    return std::size_t(i);
}

// The era's tier a line meets, or -1.
int palierDe(const Coup& c, const Ligne& l)
{
    return c.regle->palier[issue(c, l)];
}

// What a player's lines score over the draws: money won, or the lines that
// met a tier when no era's prizes are known.
qint64 score(const Preparation& p, const std::vector<Ligne>& lignes)
{
    qint64 total = 0;
    for (const Coup& c : p.coups) {
        for (const Ligne& l : lignes)
            total += c.score[issue(c, l)];
    }
    return total;
}

// `choisis` different numbers of 1 to `taille`, as a mask.
template <class M>
M auHasard(Noyau::Generateur& g, int taille, int choisis)
{
    // A repeated number is thrown back and drawn again until `choisis` distinct bits are set.
    const Noyau::Urne u = Noyau::Urne::pour(std::uint64_t(taille));
    M m = 0;
    for (int n = 0; n < choisis;) {
        const M bit = M(1) << u.tirer(g);
        if (!(m & bit)) {
            m |= bit;
            ++n;
        }
    }
    return m;
}

Ligne ligne(Masque128 principal, std::uint64_t second, int chiffre)
{
    return { std::uint64_t(principal), std::uint64_t(principal >> 64), second, chiffre };
}

Ligne ligneAuHasard(Noyau::Generateur& g, const Format& f)
{
    Ligne l = ligne(auHasard<Masque128>(g, f.principal.taille, f.principal.choisis), 0, 0);
    if (f.second)
        l.second = auHasard<std::uint64_t>(g, f.second->taille, f.second->choisis);
    if (f.chiffre)
        l.chiffre = int(Noyau::Urne::pour(std::uint64_t(f.chiffre->taille)).tirer(g)) - 1;
    return l;
}

// `joueurs` scores, player i from stream i of `graine`, on worker threads.
template <class Jouer>
std::vector<qint64> joueursAuHasard(int joueurs, std::uint64_t graine, unsigned threads, const std::atomic<bool>* arret,
    Jouer jouer)
{
    // Players go to tasks in blocks of 64. Each player's generator is stream i of the seed, so a
    // score depends only on the seed and i, not on threads or scheduling. Each slot of `scores` is
    // written by one task only.
    constexpr int ParTache = 64;
    std::vector<qint64> scores(static_cast<std::size_t>(joueurs));
    Ouvriers ouvriers;
    const std::uint64_t taches = std::uint64_t((joueurs + ParTache - 1) / ParTache);
    ouvriers.lancer(threads, taches, [&](std::uint64_t tache) {
        const int fin = std::min(joueurs, int(tache + 1) * ParTache);
        for (int i = int(tache) * ParTache; i < fin; ++i) {
            // Either stop signal ends the task early; the caller's signal is then reported below
            // as an error.
            if (ouvriers.arret().load(std::memory_order_relaxed) || (arret && arret->load(std::memory_order_relaxed)))
                return false;
            Noyau::Generateur g = Xoshiro::flux(graine, std::uint64_t(i));
            scores[std::size_t(i)] = jouer(g);
        }
        return true;
    });
    ouvriers.attendre();
    ouvriers.relancer();
    // A cancelled run raises rather than return partial scores, whose unplayed slots would still
    // hold 0.
    if (arret && arret->load())
        Echec::lever(Erreurs::AppelIncorrect, QStringLiteral("Retro"), QStringLiteral("cancelled"));
    return scores;
}

Retro::Rang classer(const std::vector<qint64>& scores, qint64 mien, bool parArgent)
{
    Retro::Rang r;
    r.joueurs = int(scores.size());
    r.parArgent = parArgent;
    // Only strictly better players push the rank down, so ties share it: scores {5, 3, 3, 1}
    // against mine of 3 give rank 2 and egaux 2.
    r.rang = 1 + int(std::count_if(scores.begin(), scores.end(), [mien](qint64 s) { return s > mien; }));
    r.egaux = int(std::count(scores.begin(), scores.end(), mien));
    return r;
}

void verifierJoueurs(int joueurs)
{
    if (joueurs < 1 || joueurs > Retro::JoueursMax)
        Echec::lever(Erreurs::AppelIncorrect, QStringLiteral("Retro"), QString::number(joueurs));
}

} // namespace

std::vector<int> Retro::tiragesDe(const Plage& plage)
{
    std::vector<int> indices;
    for (qsizetype i = 0; i < plage.histoire.tirages.size(); ++i) {
        const QDate& d = plage.histoire.tirages[i].date;
        // An invalid bound leaves that side open; both bounds are inclusive.
        if ((!plage.du.isValid() || d >= plage.du) && (!plage.au.isValid() || d <= plage.au))
            indices.push_back(int(i));
    }
    return indices;
}

Retro::Resultat Retro::retro(const Plage& plage, const Demande& demande, const std::atomic<bool>* arret)
{
    const std::vector<int> indices = tiragesDe(plage);
    const Format& aujourdhui = plage.epoques.last().format;
    // The range must hold at least one draw and 1 to LignesMax lines, each accepted by today's
    // format; the request's single digit goes on every line.
    if (indices.empty() || demande.lignes.empty() || demande.lignes.size() > Moteur::LignesMax)
        Echec::lever(Erreurs::AppelIncorrect, QStringLiteral("Retro"));
    verifierJoueurs(demande.joueurs);
    std::vector<Ligne> lignes;
    for (const Moteur::Choix& choix : demande.lignes) {
        if (!Demandes::ligne(aujourdhui, choix, !choix.second.empty()).accepte())
            Echec::lever(Erreurs::AppelIncorrect, QStringLiteral("Retro"));
        lignes.push_back(ligne(masque(choix.principal), std::uint64_t(masque(choix.second)), demande.chiffre));
    }
    const int n = int(lignes.size());
    const Preparation p = preparer(plage, indices, n);

    Resultat r;
    r.tirages = int(indices.size());
    r.du = plage.histoire.tirages[indices.front()].date;
    r.au = plage.histoire.tirages[indices.back()].date;
    r.lignes = n;
    r.paliers = p.paliers;
    r.epoques = p.epoques;
    r.argentPartiel = p.argentPartiel;
    int attente = 0;
    for (std::size_t i = 0; i < p.coups.size(); ++i) {
        const Coup& c = p.coups[i];
        const QDate& date = plage.histoire.tirages[indices[i]].date;
        r.depense = Noyau::somme(r.depense, p.prixParTirage[std::size_t(c.epoque)]);
        qint64 gain = 0;
        bool lot = false;
        for (const Ligne& l : lignes) {
            const int k = palierDe(c, l);
            if (k < 0)
                continue;
            lot = true;
            ++r.gagnantes;
            Palier& palier = r.paliers[p.regles[std::size_t(c.epoque)].commun[std::size_t(k)]];
            ++palier.compte;
            if (!palier.premier.isValid())
                palier.premier = date;
            // Lines winning on the same draw are handled one after another, so that date is added
            // once.
            if (palier.dates.isEmpty() || palier.dates.last() != date)
                palier.dates.append(date);
            palier.gagne = Noyau::somme(palier.gagne, c.gains[std::size_t(k)]);
            palier.estime = palier.estime || c.estimes[std::size_t(k)];
            gain = Noyau::somme(gain, c.gains[std::size_t(k)]);
        }
        r.gagne = Noyau::somme(r.gagne, gain);
        // Only a strictly larger gain moves it, so the earliest of equally best draws is kept.
        if (gain > r.meilleurGain) {
            r.meilleurGain = gain;
            r.meilleur = date;
        }
        // A year entry opens when the year differs from the previous draw's; with draws oldest
        // first, each year appears once.
        if (r.annees.isEmpty() || r.annees.last().annee != date.year())
            r.annees.append(Annee { date.year(), 0, 0, {} });
        Annee& annee = r.annees.last();
        annee.depense = Noyau::somme(annee.depense, p.prixParTirage[std::size_t(c.epoque)]);
        annee.gagne = Noyau::somme(annee.gagne, gain);
        annee.attendu += p.attenduParTirage[std::size_t(c.epoque)];
        // Counts the draws since the last one on which any line won, keeping the longest run.
        attente = lot ? 0 : attente + 1;
        r.plusLongueAttente = std::max(r.plusLongueAttente, attente);
    }

    // Mine is money when any era has prizes, else winning lines, the same measure score() gives
    // each random player, who plays n lines of today's format.
    const qint64 mien = p.parArgent ? r.gagne : qint64(r.gagnantes);
    const std::vector<qint64> scores
        = joueursAuHasard(demande.joueurs, demande.graine, demande.threads, arret, [&](Noyau::Generateur& g) {
              std::vector<Ligne> siennes(static_cast<std::size_t>(n));
              for (Ligne& l : siennes)
                  l = ligneAuHasard(g, aujourdhui);
              return score(p, siennes);
          });
    r.rang = classer(scores, mien, p.parArgent);
    return r;
}

Retro::ResultatStrategie Retro::strategie(const Plage& plage, const Strategie& s, const Demande& demande,
    const std::atomic<bool>* arret)
{
    if (s.fenetre < 1 || s.fenetre > FenetreMax)
        Echec::lever(Erreurs::AppelIncorrect, QStringLiteral("Retro"), QString::number(s.fenetre));
    verifierJoueurs(demande.joueurs);
    std::vector<int> indices = tiragesDe(plage);
    // Indices are into the whole history, so dropping those below fenetre leaves every draw played
    // with fenetre rows before it, even rows outside the range.
    std::erase_if(indices, [&s](int i) { return i < s.fenetre; });
    if (indices.empty())
        Echec::lever(Erreurs::AppelIncorrect, QStringLiteral("Retro"));
    // One line per draw, so prices and expectations are those of a single line.
    const Preparation p = preparer(plage, indices, 1);
    const auto& tirages = plage.histoire.tirages;

    // Each drum's counts over the window before each draw played, then the
    // line they declare.
    std::vector<Ligne> choisies;
    for (int i : indices) {
        const Format& f = plage.epoques[tirages[i].epoque].format;
        std::array<int, Tambour::TailleMax + 1> principal {};
        std::array<int, Tambour::TailleMax + 1> second {};
        for (int j = i - s.fenetre; j < i; ++j) {
            for (int n : tirages[j].principal)
                ++principal[std::size_t(n)];
            for (int n : tirages[j].second)
                ++second[std::size_t(n)];
        }
        const auto prendre = [&s](const std::array<int, Tambour::TailleMax + 1>& comptes, int taille, int combien) {
            std::vector<int> nombres(static_cast<std::size_t>(taille));
            std::iota(nombres.begin(), nombres.end(), 1);
            std::stable_sort(nombres.begin(), nombres.end(), [&](int a, int b) {
                return s.chaud ? comptes[std::size_t(a)] > comptes[std::size_t(b)] : comptes[std::size_t(a)] < comptes[std::size_t(b)];
            });
            nombres.resize(std::size_t(combien));
            return masque(nombres);
        };
        choisies.push_back(ligne(prendre(principal, f.principal.taille, f.principal.choisis),
            f.second ? std::uint64_t(prendre(second, f.second->taille, f.second->choisis)) : 0, demande.chiffre));
    }

    ResultatStrategie r;
    r.tirages = int(indices.size());
    for (std::size_t i = 0; i < p.coups.size(); ++i) {
        const int k = palierDe(p.coups[i], choisies[i]);
        if (k >= 0) {
            ++r.gagnantes;
            r.gagne = Noyau::somme(r.gagne, p.coups[i].gains[std::size_t(k)]);
        }
    }
    const qint64 mien = p.parArgent ? r.gagne : qint64(r.gagnantes);
    const std::vector<qint64> scores
        = joueursAuHasard(demande.joueurs, demande.graine, demande.threads, arret, [&](Noyau::Generateur& g) {
              qint64 total = 0;
              for (const Coup& c : p.coups)
                  total += c.score[issue(c, ligneAuHasard(g, plage.epoques[c.epoque].format))];
              return total;
          });
    r.rang = classer(scores, mien, p.parArgent);
    const auto auMoins = std::count_if(scores.begin(), scores.end(), [mien](qint64 x) { return x >= mien; });
    // Adding one on both sides keeps p above 0: with 999 players of whom 9 score at least as much,
    // p = 10 / 1000 = 0.01.
    r.p = double(1 + auMoins) / double(1 + scores.size());
    return r;
}
