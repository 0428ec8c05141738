/*
 * Builds the pieces the lifetime views share: figure settings from a habit's jackpot and option,
 * the picture texts, hover texts that map a pointer's 0-to-1 position onto a histogram class or a
 * path point, a spoken summary of the histogram, and bare tables. Each function reads only its
 * arguments, so no call order is needed.
 */
#include "windows/VuesVies.h"

#include "base/Sections.h"
#include "drawing/Dessins.h"
#include "figures/Sorties.h"
#include "files/Profil.h"
#include "lottery/Argent.h"
#include "lottery/Catalogue.h"
#include "windows/Tableau.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace VuesVies {

Sorties::Figures figures(const Vies::Habitude& h, const FichierLangue& langue)
{
    Cotes::Reglages reglages;
    reglages.jackpot = h.jackpot;
    reglages.option = h.option;
    return Sorties::Figures(h.format, Catalogue::codeLangue(langue), reglages);
}

Dessins::Textes textesImages(const FichierLangue& langue, const Vies::Habitude& h, const Vies::Resultat& r, bool chemins)
{
    return Sorties::textesImages(figures(h, langue), r, langue, langue.locale(), chemins);
}

QString classeSous(const FichierLangue& langue, const Vies::Resultat& r, const QString& devise, double x)
{
    if (r.nets.empty())
        return {};
    // The unit of the scale is one lifetime's cost, held at 1 or more so that a zero cost still
    // gives a usable scale.
    const double unite = std::max<double>(1, double(r.depense));
    const Dessins::Histogramme h = Dessins::histogramme(r.nets, unite, 40);
    // With 40 classes, x = 0.5 gives class 20, and x = 1 would give 40, so the index is capped at
    // 39.
    const std::size_t i = std::min(h.comptes.size() - 1, std::size_t(std::clamp(x, 0.0, 1.0) * double(h.comptes.size())));
    const QLocale locale = langue.locale();
    // Class bounds lie on the symlog scale: they are mapped back to money and rounded to whole
    // amounts.
    const auto argent = [&](double y) { return Argent::afficher({ qint64(std::llround(Dessins::symlogInverse(y, unite))), devise }, locale); };
    return langue.TexteLangue(Sections::Vies, QStringLiteral("InfoClasse"))
        .arg(argent(h.borne(i)), argent(h.borne(i + 1)), locale.toString(qulonglong(h.comptes[i])));
}

QString valeurChemin(const FichierLangue& langue, const Vies::Resultat& r, const QString& devise, double x)
{
    if (r.chemins.empty() || r.points.empty())
        return {};
    // The index is taken the same way as the histogram's, but over the sampled points, and only
    // the first path is read.
    const std::size_t i = std::min(r.points.size() - 1, std::size_t(std::clamp(x, 0.0, 1.0) * double(r.points.size())));
    const QLocale locale = langue.locale();
    return langue.TexteLangue(Sections::Vies, QStringLiteral("InfoChemin"))
        .arg(locale.toString(r.annees(double(r.points[i])), 'f', 1), Argent::afficher({ r.chemins.front()[i], devise }, locale));
}

QString resumeHistogramme(const FichierLangue& langue, const Vies::Resultat& r, const QString& devise)
{
    const QLocale locale = langue.locale();
    const auto a = [&](qint64 m) { return Argent::afficher({ m, devise }, locale); };
    // The share of lifetimes ahead is a percentage, and it is 0 when no lifetimes were played, so
    // nothing is divided by zero.
    return langue.TexteLangue(Sections::Vies, QStringLiteral("DescHisto"))
        .arg(a(r.moyenne), a(r.mediane), a(r.p5), a(r.p95),
            locale.toString(r.vies ? 100.0 * double(r.devant) / double(r.vies) : 0.0, 'f', 2));
}

Tableau* table(QWidget* parent, const char* nom)
{
    auto* t = new Tableau(parent);
    t->setObjectName(QString::fromLatin1(nom));
    t->verticalHeader()->hide();
    return t;
}

} // namespace VuesVies
