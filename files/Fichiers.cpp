#include "files/Fichiers.h"

bool Fonctions::FichierExiste(const QString&) { return false; }
bool Fonctions::FichierVerrouille(const QString&) { return false; }
QString Fonctions::LireFichier(const QString&) { return {}; }
QString Fonctions::DossierSpecial(int) { return {}; }
