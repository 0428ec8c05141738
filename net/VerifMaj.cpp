#include "net/VerifMaj.h"

bool Fonctions::VerifMaj()
{
    return false;
}
