/*
 * Loads the shipped formats once per process and looks one up by id, ending the test at once when
 * that id is unknown.
 */
#pragma once

#include "lottery/Catalogue.h"
#include "tests/support/Dossiers.h"

#include <QtGlobal>

// The formats shipped with the program, read once.
inline const Catalogue& integres()
{
    static const Catalogue catalogue(Dossiers::dossierSource(), QStringLiteral("/nonexistent"));
    return catalogue;
}

inline const Format& integre(const QString& id)
{
    const Format* f = integres().trouver(id);
    if (!f)
        qFatal("no built-in format %s", qPrintable(id));
    return *f;
}
