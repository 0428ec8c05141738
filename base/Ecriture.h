#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Files written whole or not at all: the content goes to a temporary file
// beside the target, which takes the target's name only once every byte
// has been written and flushed without error. A failed write leaves
// neither a partial file nor the temporary one, and an earlier file of
// that name untouched.
namespace Ecriture {

// Writes what `remplir` writes to the device it is given; `remplir` returns
// false when it fails. False on any failure, with the reason in `erreur`
// when given.
bool ecrire(const QString& chemin, const std::function<bool(QIODevice&)>& remplir, QString* erreur = nullptr);
bool ecrire(const QString& chemin, const QByteArray& contenu, QString* erreur = nullptr);

} // namespace Ecriture
