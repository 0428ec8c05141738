#include "lottery/Argent.h"

#include "base/Echec.h"
#include "lottery/Exact.h"

#include <QLocale>

#include <algorithm>

namespace {

const QString Source = QStringLiteral("Argent");

qint64 puissanceDeDix(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

[[noreturn]] void refuser(const QString& texte)
{
    Echec::lever(Erreurs::TypeIncompatible, Source, QStringLiteral("\"%1\"").arg(Erreurs::extrait(texte)));
}

bool blancDeGroupe(QChar c)
{
    return c.isSpace() || c == u'_' || c == u'\'' || c == u'\u2019';
}

bool chiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The digits of a whole part, its groups of three separated by blanks or by
// `separateur`: the first group of one to three digits, the others of three.
QString sansSeparateurs(const QString& partie, QChar separateur, const QString& texte)
{
    QString chiffres;
    qsizetype groupe = 0;  // digits since the last separator
    bool groupes = false;
    for (qsizetype i = 0; i < partie.size(); ++i) {
        if (chiffre(partie[i])) {
            chiffres += partie[i];
            ++groupe;
        } else if (partie[i] == separateur || blancDeGroupe(partie[i])) {
            if (groupe == 0 || groupe > 3 || (groupes && groupe != 3))
                refuser(texte);
            groupes = true;
            groupe = 0;
        } else {
            refuser(texte);
        }
    }
    if (groupe == 0 || (groupes && groupe != 3))
        refuser(texte);
    return chiffres;
}

} // namespace

int Argent::decimales(const QString& devise)
{
    static const QStringList Zero = { QStringLiteral("CLP"), QStringLiteral("ISK"), QStringLiteral("JPY"),
        QStringLiteral("KRW"), QStringLiteral("VND"), QStringLiteral("XAF"), QStringLiteral("XOF") };
    static const QStringList Trois = { QStringLiteral("BHD"), QStringLiteral("JOD"), QStringLiteral("KWD"),
        QStringLiteral("OMR"), QStringLiteral("TND") };
    if (devise.isEmpty() || Zero.contains(devise))
        return 0;
    return Trois.contains(devise) ? 3 : 2;
}

QString Argent::symbole(const QString& devise, const QLocale& locale)
{
    if (locale.currencySymbol(QLocale::CurrencyIsoCode) == devise)
        return locale.currencySymbol(QLocale::CurrencySymbol);
    if (devise == QLatin1String("EUR"))
        return QStringLiteral("€");
    if (devise == QLatin1String("GBP"))
        return QStringLiteral("£");
    // Where the locale's own money is another dollar, a bare "$" would mislead.
    if (devise == QLatin1String("USD"))
        return locale.currencySymbol(QLocale::CurrencySymbol) == QLatin1String("$") ? QStringLiteral("US$") : QStringLiteral("$");
    if (devise == QLatin1String("CAD"))
        return QStringLiteral("CA$");
    if (devise == QLatin1String("AUD"))
        return QStringLiteral("A$");
    return devise;
}

QString Argent::afficher(const Montant& montant, const QLocale& locale)
{
    const int d = decimales(montant.devise);
    const quint64 valeur = montant.mineures < 0 ? 0 - quint64(montant.mineures) : quint64(montant.mineures);
    const quint64 unite = quint64(puissanceDeDix(d));
    const quint64 majeures = valeur / unite;
    const quint64 mineures = valeur % unite;
    QString nombre = Exact::texte(Exact::Entier(majeures), locale);
    if (d > 0 && (mineures != 0 || majeures < 1000)) {
        // The minor digits with their leading zeros: those of unite + mineures, but the first.
        QLocale sansGroupes = locale;
        sansGroupes.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        nombre += locale.decimalPoint() + Exact::texte(Exact::Entier(unite + mineures), sansGroupes).sliced(1);
    }
    // A loss reads with the locale's minus sign before the positive form,
    // rather than an accountant's brackets.
    const QString signe = montant.mineures < 0 ? locale.negativeSign() : QString();
    if (montant.devise.isEmpty())
        return signe + nombre;
    return signe + Argent::placer(nombre, montant.devise, locale);
}

QString Argent::afficherEstime(const Montant& montant, const QLocale& locale)
{
    const qint64 unite = puissanceDeDix(decimales(montant.devise));
    if (unite == 1 || montant.mineures / unite == 0 || std::llabs(montant.mineures) < 10 * unite)
        return afficher(montant, locale);
    const qint64 demi = montant.mineures < 0 ? -unite / 2 : unite / 2;
    const qint64 majeures = (montant.mineures + demi) / unite;
    const QString nombre = Exact::texte(Exact::Entier(majeures < 0 ? -majeures : majeures), locale);
    const QString signe = majeures < 0 ? locale.negativeSign() : QString();
    return signe + Argent::placer(nombre, montant.devise, locale);
}

QString Argent::placer(const QString& nombre, const QString& devise, const QLocale& locale)
{
    const QString symbole = Argent::symbole(devise, locale);
    // The C locale knows no money: the currency's own way, its symbol first
    // ("€2.50", "$25.00"), a code apart ("CHF 2.50").
    const auto sansModele = [&] {
        const bool code = std::all_of(symbole.begin(), symbole.end(), [](QChar c) { return c.isLetter(); });
        return symbole + (code ? QStringLiteral("\u00A0") : QString()) + nombre;
    };
    if (locale.language() == QLocale::C)
        return sansModele();
    // The locale's pattern for money, learnt from a one-digit amount with a
    // marker for the symbol: where the symbol and the blanks go.
    const QString sept = locale.toString(7);
    const QString modele = locale.toCurrencyString(qlonglong(7), Marque);
    if (!modele.contains(sept) || !modele.contains(Marque))
        return sansModele();
    return selonModele(modele, sept, nombre, symbole);
}

QString Argent::selonModele(QString modele, const QString& sept, const QString& nombre, const QString& symbole)
{
    const qsizetype ou = modele.indexOf(sept);
    if (ou < 0)
        return symbole + nombre;
    // A system's own formatting writes the amount with its decimals ("€7.00",
    // "7,00 €"): the whole figure gives way to the number, not just the 7.
    qsizetype fin = ou + sept.size();
    while (fin < modele.size()) {
        const QChar c = modele[fin];
        if (c.isDigit())
            ++fin;
        else if (!c.isLetter() && !c.isSpace() && c != Marque[0] && fin + 1 < modele.size() && modele[fin + 1].isDigit())
            fin += 2;
        else
            break;
    }
    modele.replace(ou, fin - ou, nombre);
    return modele.replace(Marque, symbole);
}

qint64 Argent::lire(const QString& texte, const QString& devise)
{
    const QString s = texte.trimmed();
    const int d = decimales(devise);
    const qsizetype points = s.count(u'.');
    const qsizetype virgules = s.count(u',');
    QChar virgule;  // the decimal point, if any
    if (points > 0 && virgules > 0) {
        virgule = s.lastIndexOf(u'.') > s.lastIndexOf(u',') ? u'.' : u',';
    } else if (points + virgules == 1) {
        // "1,500" groups; "0.001", "1234.567" and "2.50" do not.
        const QChar seul = points == 1 ? u'.' : u',';
        const qsizetype avant = s.indexOf(seul);
        const bool groupe = s.size() - 1 - avant == 3 && d != 3 && avant >= 1 && avant <= 3 && s[0] != u'0';
        if (!groupe)
            virgule = seul;
    }
    const QChar separateur = virgule == u'.' ? u',' : virgule == u',' ? u'.' : (points > 0 ? u'.' : u',');
    const qsizetype coupure = virgule.isNull() ? s.size() : s.lastIndexOf(virgule);
    const QString entiere = sansSeparateurs(s.first(coupure), separateur, texte);
    const QString fraction = virgule.isNull() ? QString() : s.sliced(coupure + 1);
    if ((!virgule.isNull() && fraction.isEmpty()) || fraction.size() > d || !std::all_of(fraction.begin(), fraction.end(), chiffre))
        refuser(texte);
    const qint64 max = MontantMax / puissanceDeDix(d);
    qint64 majeures = 0;
    for (QChar c : entiere) {
        majeures = majeures * 10 + (c.unicode() - u'0');
        if (majeures > max)
            refuser(texte);
    }
    const qint64 mineures = fraction.isEmpty() ? 0 : fraction.leftJustified(d, u'0').toLongLong();
    const qint64 total = majeures * puissanceDeDix(d) + mineures;
    if (total > MontantMax)
        refuser(texte);
    return total;
}
