// Any format and run, as a player's format file may describe them, played
// by the engine: a run it cannot play is refused, one it plays draws only
// numbers of its drums and counts every line once a draw.
#include "base/Echec.h"
#include "engine/Moteur.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// The bytes as small numbers, zeros once they run out.
class Lecteur {
public:
    Lecteur(const std::uint8_t* donnees, std::size_t taille)
        : m_donnees(donnees)
        , m_reste(taille)
    {
    }

    // Once the input runs out every read gives 0, so any length of input yields a complete,
    // repeatable run.
    std::uint8_t octet()
    {
        if (m_reste == 0)
            return 0;
        --m_reste;
        return *m_donnees++;
    }

    // From `bas` to `haut`, both included.
    int entre(int bas, int haut) { return bas + octet() % (haut - bas + 1); }

    // A count's set: one count, every count, or any bits.
    Comptes comptes()
    {
        // Below 160 a single count from 0 to 7 (choix 11 gives compte(3)), from 160 to 199 every
        // count, and above that three more bytes placed at bits 0, 8 and 24, leaving bits 16 to 23
        // clear.
        const std::uint8_t choix = octet();
        if (choix < 160)
            return compte(choix % 8);
        if (choix < 200)
            return TousComptes;
        return Comptes(octet()) | Comptes(octet()) << 8 | Comptes(octet()) << 24;
    }

    // An amount from nothing to past what 64 bits hold once multiplied.
    qint64 montant()
    {
        static constexpr std::array<qint64, 8> Echelles { 0, 1, 100, 10'000, 1'000'000, 100'000'000'000,
            std::numeric_limits<qint64>::max() / 1000, std::numeric_limits<qint64>::max() };
        const std::uint8_t choix = octet();
        // An even byte picks a scale by choix / 2 modulo 8 (4 gives 100); an odd one gives choix ×
        // 50 − 500, so 1 gives −450 and 11 gives 50.
        return choix % 2 == 0 ? Echelles[choix / 2 % Echelles.size()] : qint64(choix) * 50 - 500;
    }

    QList<Facteur> cotes()
    {
        // Up to six factors, the first part from −1 to 20 and the second from 0 to 60.
        QList<Facteur> cotes(entre(0, 6));
        for (Facteur& f : cotes)
            f = { entre(-1, 20), entre(0, 60) };
        return cotes;
    }

private:
    const std::uint8_t* m_donnees;
    std::size_t m_reste;
};

// Bits 1, 2, 4 and 8 of the flags decide whether the second drum, the digit drum, the multiplier
// and the option exist; the bytes are read in a fixed order, so equal inputs give equal formats.
Format format(Lecteur& l, std::uint8_t drapeaux)
{
    Format f;
    f.principal = { l.entre(0, 130), l.entre(-1, 33), l.entre(-1, 33), {} };
    f.bonus = l.entre(-1, 4);
    if (drapeaux & 1)
        f.second = Tambour { l.entre(0, 130), l.entre(0, 5), l.entre(0, 5), {} };
    if (drapeaux & 2)
        f.chiffre = Tambour { l.entre(0, 20), 1, 0, {} };
    f.prix = l.montant();
    f.lignesParPartie = l.entre(0, 4);
    if (drapeaux & 4) {
        f.multiplicateur = Multiplicateur {};
        f.multiplicateur->cotes = l.cotes();
    }
    if (drapeaux & 8) {
        f.option = Multiplicateur {};
        f.option->prix = l.montant();
        f.option->cotes = l.cotes();
        if (l.octet() % 2 == 0)
            f.option->seuilJackpot = l.montant();
        f.option->cotesPetitJackpot = l.cotes();
    }
    for (int n = l.entre(0, 12); n > 0; --n) {
        Palier p;
        p.condition.principal = l.comptes();
        p.condition.bonus = l.comptes();
        p.condition.second = l.comptes();
        // 0 leaves the digit condition unset, 1 asks for false, 2 for true.
        if (const int c = l.entre(0, 2); c > 0)
            p.condition.chiffre = c == 2;
        p.lot.type = Lot::Type(l.entre(0, 5));
        p.lot.montant = l.montant();
        const std::uint8_t lot = l.octet();
        p.lot.multiplie = lot & 1;
        if (lot & 2)
            p.lot.montantOption = l.montant();
        f.paliers.append(p);
    }
    return f;
}

// `nombre` numbers of a drum of `taille`, repeats and strays included.
std::vector<int> numeros(Lecteur& l, int nombre, int taille)
{
    // A negative count gives no numbers; each number takes two bytes, the first giving 0 to taille
    // and the second adding 1 unless it is 0, so 0 and taille + 1 stray outside the drum.
    std::vector<int> n(std::size_t(std::max(nombre, 0)));
    for (int& x : n)
        x = l.octet() % (std::max(taille, 1) + 1) + (l.octet() == 0 ? 0 : 1);
    return n;
}

bool dansLeTambour(Noyau::Masque128 masque, int taille)
{
    // Bit 0 must be clear and nothing may sit above bit taille; with taille 10, masque >> 11 must
    // be 0, and from 127 on the upper check is skipped.
    return (masque & 1) == 0 && (taille >= 127 || (masque >> (taille + 1)) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    Lecteur l(donnees, taille);
    // Flag bits 16 and 32 add the option and a jackpot to the format's own bits.
    const std::uint8_t drapeaux = l.octet();
    Moteur::Demande d;
    d.format = format(l, drapeaux);
    d.option = drapeaux & 16;
    if (drapeaux & 32)
        d.jackpot = l.montant();
    d.tirages = std::uint64_t(l.entre(0, 40));
    d.graine = l.octet();
    for (int n = l.entre(0, 7); n > 0; --n) {
        // An even byte adds a line with no picks, to be refused or played as the engine decides.
        if (l.octet() % 2 == 0) {
            d.lignes.emplace_back();
            continue;
        }
        Moteur::Choix choix { numeros(l, d.format.principal.choisis, d.format.principal.taille), {} };
        // Picks for the second drum are read only when the format has one and the next byte is not
        // 0.
        if (d.format.second && l.octet() != 0)
            choix.second = numeros(l, d.format.second->choisis, d.format.second->taille);
        d.lignes.emplace_back(choix);
    }

    std::optional<Moteur::Plan> plan;
    try {
        // Building the plan is where a run is refused; only AppelIncorrect or Depassement may come
        // out of it.
        plan.emplace(d);
    } catch (const Echec& echec) {
        if (echec.numero() != Erreurs::AppelIncorrect && echec.numero() != Erreurs::Depassement)
            __builtin_trap();
        return 0;
    }
    const Format& f = d.format;
    Moteur::Resultat r = plan->vide();
    // Each draw from 0 to d.tirages is checked: exactly as many main and bonus numbers as the
    // format draws, none in both sets, all inside their drum.
    Noyau::selonForme(plan->regles(), [&]<class F>() {
        Moteur::jouerTranche<F>(*plan, 0, d.tirages, r, [&](std::uint64_t, const Noyau::Sortie<F>& s) {
            if (Noyau::compter(s.principal) != f.principal.tires || Noyau::compter(s.bonus) != f.bonus
                || (s.principal & s.bonus) != 0 || !dansLeTambour(s.principal | s.bonus, f.principal.taille))
                __builtin_trap();
            if (f.second && (Noyau::compter(s.second) != f.second->tires || !dansLeTambour(s.second, f.second->taille)))
                __builtin_trap();
        });
    });
    try {
        // Totalling the result may only fail by overflow.
        plan->completer(r);
    } catch (const Echec& echec) {
        if (echec.numero() != Erreurs::Depassement)
            __builtin_trap();
        return 0;
    }
    std::uint64_t lignes = 0;
    qint64 gagne = 0;
    // A tier has a first draw exactly when it has a count, and its gains are never negative.
    for (std::size_t t = 0; t < r.comptes.size(); ++t) {
        lignes += r.comptes[t];
        gagne += r.gains[t];
        if ((r.premiers[t] != 0) != (r.comptes[t] != 0) || r.gains[t] < 0)
            __builtin_trap();
    }
    // Every line is counted in exactly one tier each draw, and the tiers' gains add up to the
    // total won.
    if (lignes != d.tirages * d.lignes.size() || gagne != r.gagne || r.depense < 0)
        __builtin_trap();
    return 0;
}
