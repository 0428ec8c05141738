#include "net/Telecharger.h"

bool Fonctions::Telecharger(const QString&, const QString&)
{
    return false;
}
