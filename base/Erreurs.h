#pragma once

#include <QString>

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

// Outside text quoted in a description, as one line of at most
// LongueurExtrait characters: control characters become blanks and a longer
// text is cut, the cut marked with "...".
inline constexpr qsizetype LongueurExtrait = 200;
QString extrait(const QString& texte, qsizetype longueur = LongueurExtrait);
// A path as a description names it: the file's name alone, never its folder,
// which holds the user's name.
QString nomFichier(const QString& chemin);

} // namespace Erreurs
