// Any bytes as the local version file and as the downloaded "ver.tmp":
// each gives a version or a failure that the update check reports, and the
// versions read compare as a strict order.
#include "base/Cp1252.h"
#include "base/Echec.h"
#include "net/VerifMaj.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

bool bienFormee(const QStringList& version)
{
    for (const QString& partie : version) {
        if (partie.isEmpty() || (partie.size() > 1 && partie.front() == u'0'))
            return false;
        for (const QChar c : partie) {
            if (c < u'0' || c > u'9')
                return false;
        }
    }
    return !version.isEmpty();
}

template <class Lecture>
std::optional<QStringList> lire(Lecture&& lecture)
{
    try {
        return lecture();
    } catch (const Echec& echec) {
        if (echec.numero() != Erreurs::TypeIncompatible && echec.numero() != Erreurs::AppelIncorrect)
            __builtin_trap();
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const QString texte = Cp1252::decoder(QByteArrayView(reinterpret_cast<const char*>(donnees), qsizetype(taille)));
    const std::optional<QStringList> installee = lire([&] { return VerifMaj::versionInstallee(texte); });
    const std::optional<QStringList> publiee = lire([&] { return VerifMaj::versionPubliee(texte).value_or(QStringList { QStringLiteral("0") }); });

    for (const auto& v : { installee, publiee }) {
        if (!v)
            continue;
        if (!bienFormee(*v) || VerifMaj::anterieure(*v, *v))
            __builtin_trap();
        // A version and the same with a trailing ".0" are equal.
        if (VerifMaj::anterieure(*v, *v + QStringList { QStringLiteral("0") }))
            __builtin_trap();
    }
    if (installee && publiee && VerifMaj::anterieure(*installee, *publiee) && VerifMaj::anterieure(*publiee, *installee))
        __builtin_trap();
    return 0;
}
