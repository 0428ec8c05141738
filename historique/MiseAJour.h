#pragma once

#include "historique/Epoques.h"
#include "historique/Historique.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

class Reseau;

// A history brought up to date from the address where its operator
// publishes it, kept beside the settings file. The download goes through
// the program's download layer (its time-outs, its bounds); the copy kept
// is replaced only once the new file reads whole, and then by the union of
// both, so that an operator's file of the last months adds to the years
// kept. A past draw that the new file gives otherwise is reported.
namespace MiseAJour {

// The address where the operator of format `id` publishes its draws in a
// layout Vobi reads; empty when none is known.
QString adresse(const QString& id);

// The copy kept for format `id`: "Historiques/<id>.csv" in the settings
// file's folder.
QString chemin(const QString& dossierReglages, const QString& id);

// A draw of a date that the new file gives otherwise than the copy kept.
struct Changement {
    QDate date;
    QString avant;
    QString apres;
};

struct Resultat {
    bool reussi = false;
    // Why it failed: "Telechargement" (the download did not complete), or
    // the key of the new file's refusal (Historique::Refus), or "Ecriture".
    QString echec;
    int ajoutes = 0;  // draws of dates the copy kept did not have
    int total = 0;    // draws in the copy kept now
    QList<Changement> changements;
};

// Downloads `url` and merges it into the copy at `cheminCopie`, each draw
// judged by `epoques`. On any failure the copy kept stays as it was.
// Raises only what the download layer raises (a destination it cannot remove).
Resultat mettreAJour(Reseau& reseau, const QString& url, const QString& cheminCopie, const QList<Epoques::Epoque>& epoques);

// The draws in the plain layout ("date,n1,...,b1,...,s1,...,digit"),
// oldest first: what the copy kept holds.
QByteArray ecrireSimple(const QList<Historique::Tirage>& tirages);

} // namespace MiseAJour
