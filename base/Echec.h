#pragma once

#include <QString>

#include <exception>
#include <string>

// A failure: what a guarded operation catches and reports. Failures travel
// as exceptions from where they arise to the guard of the running operation.
class Echec : public std::exception {
public:
    Echec(int numero, QString description, QString source);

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

// The catalogue of failures. The numbers are stable: they reach the maker's
// server in error reports.
namespace Erreurs {
inline constexpr int AppelIncorrect = 5;     // an argument out of its range
inline constexpr int Depassement = 6;        // 16-bit arithmetic overflow
inline constexpr int MemoireInsuffisante = 7;
inline constexpr int TypeIncompatible = 13;  // a text that does not convert
inline constexpr int ErreurInterne = 51;     // anything the program did not foresee
inline constexpr int FichierIntrouvable = 53;
inline constexpr int EntreeSortie = 57;      // a read or write that failed
inline constexpr int AccesRefuse = 70;
inline constexpr int AccesChemin = 75;       // a file or folder that cannot be opened or made
inline constexpr int CheminIntrouvable = 76;

QString description(int numero);

// Raises the failure `numero` with its catalogue description.
[[noreturn]] void lever(int numero, const QString& source);
// The same with a detail appended to the description: a file's name (never
// its folder, which holds the user's name) or an excerpt of outside text.
[[noreturn]] void lever(int numero, const QString& source, const QString& detail);

// Outside text quoted in a description, as one line of at most
// LongueurExtrait characters: control characters become blanks and a longer
// text is cut, the cut marked with "...".
inline constexpr qsizetype LongueurExtrait = 200;
QString extrait(const QString& texte, qsizetype longueur = LongueurExtrait);
// A path as a description names it: the file's name alone.
QString nomFichier(const QString& chemin);
}
