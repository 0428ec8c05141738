/*
 * Gives an empty settings path, and loading and saving do nothing.
 */
#include "files/Configuration.h"

QString Fonctions::CheminConfig() { return {}; }
void Fonctions::ChargerConfig() {}
void Fonctions::SauverConfig() {}
