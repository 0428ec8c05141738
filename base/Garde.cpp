/*
 * Keeps the installed report in a file-level function object that every guard calls through.
 * signaler and signalerPlusTard swallow anything the report throws, so nothing escapes a guard,
 * and enEchec turns any caught exception into a failure.
 */
#include "base/Garde.h"

#include <QStringDecoder>
#include <QTimer>

#include <new>

namespace {
Garde::Rapport installe;
}

Garde::Rapport Garde::installerRapport(Rapport rapport)
{
    return std::exchange(installe, std::move(rapport));
}

void Garde::signaler(IdRapport id, const Echec& echec) noexcept
{
    try {
        if (installe)
            installe(id, echec);
    } catch (...) {
    }
}

void Garde::signalerPlusTard(IdRapport id, const Echec& echec) noexcept
{
    try {
        // The lambda holds its own copy of the failure, so that copy outlives the exception the
        // guard caught; a zero-delay single shot runs once the current event is done.
        QTimer::singleShot(0, [id, echec] { signaler(id, echec); });
    } catch (...) {
    }
}

namespace {

// The program's own messages are UTF-8; the system's may be in the
// code page of the machine (Windows).
QString texteException(const char* message)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texte = utf8(QByteArrayView(message));
    // Bytes that are not valid UTF-8 set the decoder's error flag and are then read in the local
    // 8-bit encoding instead.
    return utf8.hasError() ? QString::fromLocal8Bit(message) : texte;
}

} // namespace

Echec Garde::enEchec(const std::exception& exception)
{
    // A failure keeps its own number and source; any other exception gets the source "Vobi".
    if (const auto* echec = dynamic_cast<const Echec*>(&exception))
        return *echec;
    if (dynamic_cast<const std::bad_alloc*>(&exception))
        return Echec(Erreurs::MemoireInsuffisante, Erreurs::description(Erreurs::MemoireInsuffisante), QStringLiteral("Vobi"));
    return Echec(Erreurs::ErreurInterne, texteException(exception.what()), QStringLiteral("Vobi"));
}
