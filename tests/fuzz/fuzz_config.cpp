// Any bytes as the settings file, loaded as the start-up loads it. A file
// that loads must come back the same once written and read again.
#include "base/Echec.h"
#include "game/Config.h"
#include "game/Configuration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir* reglages = nullptr;
QString chemin;

void ecrire(const QByteArray& octets)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) || fichier.write(octets) != octets.size())
        __builtin_trap();
}

bool charger(EnregistrementConfig& config)
{
    config = EnregistrementConfig {};
    try {
        Fonctions::ChargerConfig(chemin, config);
        return true;
    } catch (const Echec& echec) {
        // Only the two refusals of a value that does not convert.
        if (echec.numero() != Erreurs::TypeIncompatible && echec.numero() != Erreurs::Depassement)
            __builtin_trap();
        return false;
    }
}

// What a write and a read keep: the language name loses what the reader
// takes away (blanks and quotes around it) and a line break splits it.
bool langueStable(const QString& langue)
{
    if (langue.contains(QLatin1Char('\r')) || langue.contains(QLatin1Char('\n')) || langue.contains(QLatin1String("%CRLF%")))
        return false;
    if (langue != langue.trimmed() || langue.contains(QLatin1Char('\t')))
        return false;
    return !(langue.size() >= 2 && (langue.front() == u'"' || langue.front() == u'\'') && langue.back() == langue.front());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    reglages = new QTemporaryDir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(reglages->path()));
    chemin = Fonctions::CheminConfig();
    QDir().mkpath(QFileInfo(chemin).path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    ecrire(QByteArray(reinterpret_cast<const char*>(donnees), qsizetype(taille)));
    EnregistrementConfig lu;
    if (!charger(lu))
        return 0;
    if (lu.StatsAtStart != Config::Vrai && lu.StatsAtStart != Config::Faux)
        __builtin_trap();
    if (lu.UpdateAtStart != Config::Vrai && lu.UpdateAtStart != Config::Faux)
        __builtin_trap();

    // Written as a copy that has drawn nothing since it read the file.
    Fonctions::SauverConfig(chemin, lu, lu);
    EnregistrementConfig relu;
    if (!charger(relu))
        __builtin_trap();
    if (relu.StatsAtStart != lu.StatsAtStart || relu.UpdateAtStart != lu.UpdateAtStart || relu.TirageTotal != lu.TirageTotal)
        __builtin_trap();
    for (int n = 1; n <= 7; ++n) {
        if (relu.tirageDe(n) != lu.tirageDe(n))
            __builtin_trap();
    }
    if (langueStable(lu.Langue) && relu.Langue != lu.Langue)
        __builtin_trap();
    return 0;
}
