// Any answer of the update server, up to several MiB: the bytes make a
// pattern and a count of its repeats. What the check reads of it is a
// version or a failure, and the report of that failure stays short, on
// seven lines, whatever the answer held.
#include "base/DossierProgramme.h"
#include "base/Echec.h"
#include "files/Profil.h"
#include "net/Telecharger.h"
#include "net/VerifMaj.h"
#include "report/RapportErreur.h"
#include "tests/fuzz/PlateformeMuette.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr qsizetype TailleMax = 8 * 1024 * 1024;

// What the report is given: a silent platform and, with no Rapport.cfg, an
// empty address (its query all the same).
struct Banc {
    PlateformeMuette plateforme;
    FichierLangue langue;
    const DossierProgramme programme { QStringLiteral("/vobi-fuzz-absent") };
    Reseau reseau { plateforme };
    RapportErreur rapport { plateforme, langue, programme, reseau };
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    static Banc banc;
    if (taille < 2)
        return 0;
    const int repetitions = 1 + (donnees[0] | donnees[1] << 8);
    const QByteArray motif(reinterpret_cast<const char*>(donnees) + 2, qsizetype(taille) - 2);
    const QByteArray corps = motif.repeated(qMin<qsizetype>(repetitions, motif.isEmpty() ? 1 : TailleMax / motif.size()));

    try {
        const std::optional<QStringList> publiee = VerifMaj::versionPubliee(VerifMaj::texte(corps, QStringLiteral("ver.tmp")));
        if (corps.size() > VerifMaj::TailleMaxFichier || (publiee && publiee->isEmpty()))
            __builtin_trap();
    } catch (const Echec& echec) {
        if (echec.numero() != Erreurs::TypeIncompatible && echec.numero() != Erreurs::AppelIncorrect
            && echec.numero() != Erreurs::EntreeSortie)
            __builtin_trap();
        // The description quotes an excerpt of the answer at most.
        if (echec.description().size() > 2 * Erreurs::LongueurExtrait)
            __builtin_trap();
        const QString message = banc.rapport.messageRapport(IdRapport::VerifMaj, echec);
        if (message.size() > 1000 || message.count(QLatin1String("\r\n")) != 6 || message.count(u'\r') != 6
            || message.count(u'\n') != 6)
            __builtin_trap();
        if (banc.rapport.urlRapport(IdRapport::VerifMaj, echec).size() > 8000)
            __builtin_trap();
    }
    return 0;
}
