#pragma once

#include "base/Erreurs.h"

#include <QString>

#include <exception>
#include <string>

// A failure: what a guarded operation catches and reports. Failures travel
// as exceptions from where they arise to the guard of the running operation.
class Echec : public std::exception {
public:
    Echec(int numero, QString description, QString source);

    // Raises the failure `numero` (one of Erreurs) with its catalogue
    // description.
    [[noreturn]] static void lever(int numero, const QString& source);
    // The same with a detail appended to the description: a file's name (never
    // its folder) or an excerpt of outside text.
    [[noreturn]] static void lever(int numero, const QString& source, const QString& detail);

    int numero() const { return m_numero; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_numero;
    QString m_description;
    QString m_source;
    std::string m_what;
};
