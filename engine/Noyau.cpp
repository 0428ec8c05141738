/*
 * Checks a Format against the limits that the kernel's tables and masks can hold, and turns it
 * into the Regles of one run. The Regles hold the drums' samplers, a flat table from match counts
 * to tier, the multiplier's running weights, and each tier's payout for each factor. regles()
 * refuses a bad input before it fills anything, then fills the drums, the tier table, the jackpot
 * in use, the odds, the price and the payouts, in that order. The payout step reads the `facteurs`
 * and `cotes` that the odds step set. The checked sums and products raise Erreurs::Depassement
 * instead of wrapping.
 */
#include "engine/Noyau.h"

#include "base/Echec.h"
#include "lottery/Format.h"

#include <algorithm>
#include <limits>

namespace {

const QString Source = QStringLiteral("Noyau");

// Past these the tier table, the factor's draw or a mask would not hold.
constexpr int TailleMax = Tambour::TailleMax;
constexpr int ComptesMax = 31;
// Tier indices are stored as std::uint8_t, and the slot for no tier is the tier count itself. So
// at most 254 tiers keeps that slot at 254 or below.
constexpr int PaliersMax = 254;
// The factors' weights may add up to this at most, and regles() refuses any larger total.
constexpr std::uint64_t PoidsMax = std::uint64_t(1) << 32;
constexpr int ChiffreMax = 1 << 16;

// Never returns: Echec::lever raises AppelIncorrect, so a caller needs no return after it.
[[noreturn]] void refuser(const QString& detail)
{
    Echec::lever(Erreurs::AppelIncorrect, Source, detail);
}

// A drum of `tires` + `bonus` balls drawn and `choisis` picked.
void verifierTambour(const Tambour& t, int bonus, const QString& nom)
{
    if (t.taille < 1 || t.taille > TailleMax)
        refuser(QStringLiteral("%1: %2 numbers, not 1 to %3").arg(nom).arg(t.taille).arg(TailleMax));
    // Main and bonus balls together must fit both the drum and ComptesMax. For example, 5 of 50
    // plus 2 bonus gives 7, which is at most min(50, 31) and passes.
    if (t.tires < 1 || bonus < 0 || t.tires + bonus > std::min(t.taille, ComptesMax))
        refuser(QStringLiteral("%1: %2 + %3 drawn of %4").arg(nom).arg(t.tires).arg(bonus).arg(t.taille));
    // Picks have the same bound as drawn balls, and a line may pick more or fewer than are drawn.
    if (t.choisis < 1 || t.choisis > std::min(t.taille, ComptesMax))
        refuser(QStringLiteral("%1: %2 picked of %3").arg(nom).arg(t.choisis).arg(t.taille));
}


} // namespace

qint64 Noyau::produit(qint64 a, qint64 b)
{
    qint64 r = 0;
    // The builtin stores the wrapped product and returns true on overflow, which is raised here
    // instead.
    if (__builtin_mul_overflow(a, b, &r))
        Echec::lever(Erreurs::Depassement, Source);
    return r;
}

qint64 Noyau::produit(std::uint64_t n, qint64 b)
{
    // A count above the largest qint64 would turn negative once converted, so it fails before the
    // conversion.
    if (n > std::uint64_t(std::numeric_limits<qint64>::max()))
        Echec::lever(Erreurs::Depassement, Source);
    return produit(qint64(n), b);
}

qint64 Noyau::somme(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        Echec::lever(Erreurs::Depassement, Source);
    return r;
}

Noyau::Regles Noyau::regles(const Format& format, bool option, std::optional<qint64> jackpot)
{
    // The second drum has no bonus balls, so it is checked with 0.
    verifierTambour(format.principal, format.bonus, QStringLiteral("main drum"));
    if (format.second)
        verifierTambour(*format.second, 0, QStringLiteral("second drum"));
    if (format.chiffre && (format.chiffre->taille < 1 || format.chiffre->taille > ChiffreMax))
        refuser(QStringLiteral("digit: %1 values").arg(format.chiffre->taille));
    if (format.paliers.isEmpty() || format.paliers.size() > PaliersMax)
        refuser(QStringLiteral("%1 tiers").arg(format.paliers.size()));
    if (format.lignesParPartie < 1 || format.prix < 0)
        refuser(QStringLiteral("a play of %1 lines for %2").arg(format.lignesParPartie).arg(format.prix));
    // This check is why `&*format.option` further down is only reached when the format has an
    // add-on.
    if (option && !format.option)
        refuser(QStringLiteral("no add-on"));
    if (jackpot && *jackpot < 0)
        refuser(QStringLiteral("jackpot %1").arg(*jackpot));

    Regles r;
    r.principal = Urne::pour(std::uint64_t(format.principal.taille));
    r.tires = format.principal.tires;
    r.bonus = format.bonus;
    r.choisis = format.principal.choisis;
    // With no second drum, tiresSecond stays 0, and Noyau::tirer and Noyau::palier read that as no
    // drum.
    if (format.second) {
        r.second = Urne::pour(std::uint64_t(format.second->taille));
        r.tiresSecond = format.second->tires;
        r.choisisSecond = format.second->choisis;
    }
    if (format.chiffre) {
        r.chiffre = Urne::pour(std::uint64_t(format.chiffre->taille));
        r.avecChiffre = true;
    }

    // Every count of matches a line can meet, whether the draw can bring it
    // or not: a few hundred entries at most.
    const int maxPrincipal = std::min(r.choisis, r.tires);
    const int maxBonus = std::min(r.choisis, r.bonus);
    const int maxSecond = std::min(r.choisisSecond, r.tiresSecond);
    // The digit match is 0 or 1, so it takes two slots per step. Example, 6 of 49 with 1 bonus and
    // nothing else: pasSecond 1, pasBonus 1, pasPrincipal 2, table of 14; 3 main and the bonus
    // land at 3·2 + 1 = 7.
    r.pasSecond = r.avecChiffre ? 2 : 1;
    r.pasBonus = r.pasSecond * (maxSecond + 1);
    r.pasPrincipal = r.pasBonus * (maxBonus + 1);
    // The none slot is the tier count, one past the last real tier.
    r.aucun = int(format.paliers.size());
    r.paliers.resize(std::size_t(r.pasPrincipal * (maxPrincipal + 1)));
    for (int p = 0; p <= maxPrincipal; ++p) {
        for (int b = 0; b <= maxBonus; ++b) {
            for (int s = 0; s <= maxSecond; ++s) {
                for (int d = 0; d < r.pasSecond; ++d) {
                    // format.palier gives a negative value for a combination that pays nothing,
                    // which is stored as the none slot.
                    const int palier = format.palier(p, b, s, d == 1);
                    r.paliers[std::size_t(p * r.pasPrincipal + b * r.pasBonus + s * r.pasSecond + d)]
                        = std::uint8_t(palier < 0 ? r.aucun : palier);
                }
            }
        }
    }

    // The jackpot in use: the player's figure, else the first jackpot tier's
    // default. It picks the multiplier's odds and pays every jackpot tier.
    std::optional<qint64> enJeu = jackpot;
    // When the player gave no figure, the first jackpot tier's default is the one used to choose
    // the odds.
    for (const Palier& p : format.paliers) {
        if (!enJeu && p.lot.type == Lot::Type::Jackpot)
            enJeu = p.lot.montant;
    }

    // The add-on, when played, stands in for a multiplier built into the
    // price: no format has both.
    const Multiplicateur* multiplicateur = nullptr;
    if (option)
        multiplicateur = &*format.option;
    else if (format.multiplicateur)
        multiplicateur = &*format.multiplicateur;
    QList<Facteur> cotes;
    if (multiplicateur) {
        // The small-jackpot odds apply only when there is a threshold, a known jackpot at or below
        // it, and a non-empty small-jackpot list. Otherwise the usual odds apply.
        const bool petit = multiplicateur->seuilJackpot && enJeu && *enJeu <= *multiplicateur->seuilJackpot
            && !multiplicateur->cotesPetitJackpot.isEmpty();
        cotes = petit ? multiplicateur->cotesPetitJackpot : multiplicateur->cotes;
    }
    // A factor is drawn only for fixed tiers marked as multiplied whose add-on amount does not
    // replace them.
    const bool facteurs = std::any_of(format.paliers.cbegin(), format.paliers.cend(), [&](const Palier& p) {
        return p.lot.type == Lot::Type::Fixe && p.lot.multiplie && !(option && p.lot.montantOption);
    });
    // Without a multiplier or a multiplied tier, cumuls stays empty and facteurs stays 1, so every
    // tier has a single column.
    if (multiplicateur && facteurs) {
        if (cotes.isEmpty())
            refuser(QStringLiteral("a multiplier without odds"));
        // Running sums, for example weights 3 and 1 give cumuls 3 and 4 with a total of 4.
        // Noyau::facteur draws 1 to 4 and takes the first running sum at or above the draw, so a
        // draw of 4 gives index 1.
        std::uint64_t total = 0;
        for (const Facteur& f : cotes) {
            if (f.facteur < 0 || f.poids < 1)
                refuser(QStringLiteral("factor %1 with weight %2").arg(f.facteur).arg(f.poids));
            total += std::uint64_t(f.poids);
            r.cumuls.push_back(total);
        }
        // The total is checked once the loop ends, against the bound that the factor's Urne is
        // built for.
        if (total > PoidsMax)
            refuser(QStringLiteral("weights adding up to %1").arg(total));
        r.poids = Urne::pour(total);
        r.facteurs = int(cotes.size());
    }

    // format.option is only dereferenced when the add-on is played, which the earlier check allows
    // only when the format offers it.
    const qint64 prixOption = option ? format.option->prix : 0;
    if (prixOption < 0)
        refuser(QStringLiteral("an add-on for %1").arg(prixOption));
    r.prixPartie = somme(format.prix, prixOption);
    r.manches = format.manches;
    if (r.manches < 1)
        refuser(QStringLiteral("%1 rounds").arg(r.manches));
    r.lignesParPartie = format.lignesParPartie;

    // One extra row for the none slot. It keeps its zeros, so a line that meets no tier is paid 0
    // and draws no factor.
    const std::size_t lignes = std::size_t(r.aucun) + 1;
    r.multiplie.assign(lignes, 0);
    r.montants.assign(lignes * std::size_t(r.facteurs), 0);
    for (int t = 0; t < r.aucun; ++t) {
        const Lot& lot = format.paliers[t].lot;
        // Tier t's row starts at t·facteurs in the flat table.
        qint64* montants = &r.montants[std::size_t(t * r.facteurs)];
        // A negative payout, or a negative add-on payout, is refused.
        if (lot.montant < 0 || (lot.montantOption && *lot.montantOption < 0))
            refuser(QStringLiteral("tier %1 pays %2").arg(t + 1).arg(lot.montant));
        switch (lot.type) {
        case Lot::Type::Aucun:
            break;
        case Lot::Type::Fixe:
            // An add-on amount replaces the prize and is never multiplied: it sits in column 0,
            // and multiplie stays 0.
            if (option && lot.montantOption) {
                montants[0] = *lot.montantOption;
            } else if (multiplicateur && lot.multiplie) {
                // Here facteurs is the size of the odds, because this branch implies the odds step
                // ran. Each column is the prize times its factor, checked for overflow.
                r.multiplie[std::size_t(t)] = 1;
                for (int f = 0; f < r.facteurs; ++f)
                    montants[f] = produit(lot.montant, cotes[f].facteur);
            } else {
                montants[0] = lot.montant;
            }
            break;
        case Lot::Type::Cagnotte:
            montants[0] = lot.montant;
            break;
        case Lot::Type::Jackpot:
            // The player's figure pays every jackpot tier. Without a figure, each jackpot tier
            // pays its own default.
            montants[0] = jackpot.value_or(lot.montant);
            break;
        case Lot::Type::PartieGratuite:
        case Lot::Type::Remboursement:
            // The price of one play, the add-on left out.
            montants[0] = format.prix;
            break;
        }
    }
    return r;
}
