/*
 * Shared helpers for the program's windows: setting up secondary and resizable tool windows,
 * laying out rows, sizing a window to its layout within its screen, fitting fonts to a control's
 * width, raising text contrast, asking for a save path, and showing windows. Each prepared window
 * gets a Gardien child; Occupee objects find it by object name and count running handlers through
 * it, so that a close during a handler delays deletion until the last one returns. Dynamic
 * properties carry state between calls: "vobiExtensible" from preparerExtensible is read by
 * agrandir and montrer, "vobiCentree" makes montrer centre only once, and "vobiPoliceDesign" keeps
 * each control's first font for ajuster.
 */
#include "windows/Fenetre.h"

#include "base/Sections.h"
#include "files/Profil.h"
#include "platform/Plateforme.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QWidget>

#include <cmath>
#include <utility>

namespace {

// Watches one secondary window: counts its running handlers and holds back
// the deletion that a close during one of them would bring.
class Gardien : public QObject {
public:
    // Parented to the window, so it is destroyed with it; as an event filter it sees each event to
    // the window before the window does.
    explicit Gardien(QWidget* fenetre)
        : QObject(fenetre)
        , m_fenetre(fenetre)
    {
        setObjectName(QStringLiteral("vobiGardien"));
        fenetre->installEventFilter(this);
    }

    // Looked up among direct children only; null for a null window or for one never prepared, in
    // which case Occupee counts nothing.
    static Gardien* de(QWidget* fenetre)
    {
        return fenetre ? fenetre->findChild<Gardien*>(QStringLiteral("vobiGardien"), Qt::FindDirectChildrenOnly) : nullptr;
    }

    void entrer() { ++m_occupations; }

    // deleteLater rather than delete: the handler that returns last is still on the stack of the
    // window's own code.
    void sortir()
    {
        if (--m_occupations == 0 && m_aSupprimer)
            m_fenetre->deleteLater();
    }

    bool ferme() const { return m_ferme; }

protected:
    // Returning false lets every Close through, so the window hides as usual. Only when handlers
    // are running and WA_DeleteOnClose was set is the flag cleared and the deletion left to
    // sortir.
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (objet == m_fenetre && evenement->type() == QEvent::Close) {
            // Set on every Close, handlers or not, so Occupee::chargee answers false from then on.
            m_ferme = true;
            // The close goes on and hides the window; only its deletion waits.
            if (m_occupations > 0 && m_fenetre->testAttribute(Qt::WA_DeleteOnClose)) {
                m_fenetre->setAttribute(Qt::WA_DeleteOnClose, false);
                m_aSupprimer = true;
            }
        }
        return false;
    }

private:
    QWidget* m_fenetre;
    int m_occupations = 0;
    bool m_aSupprimer = false;
    bool m_ferme = false;
};

// Return and keypad Enter on the button it watches, as Space: claimed before
// any shortcut of the window can take them, and pressing the button.
class ToucheEntree : public QObject {
public:
    explicit ToucheEntree(QPushButton* bouton)
        : QObject(bouton)
        , m_bouton(bouton)
    {
    }

protected:
    // ShortcutOverride comes before KeyPress: accepting it keeps the window's shortcuts from
    // taking Enter, and the KeyPress then arrives here. Any other key, a modifier, or a disabled
    // button passes the event on.
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (objet != m_bouton || (evenement->type() != QEvent::KeyPress && evenement->type() != QEvent::ShortcutOverride))
            return false;
        auto* touche = static_cast<QKeyEvent*>(evenement);
        const bool entree = touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter;
        // The keypad flag is dropped so that keypad Enter counts as plain Enter.
        const Qt::KeyboardModifiers autres = touche->modifiers() & ~Qt::KeypadModifier;
        if (!entree || autres != Qt::NoModifier || !m_bouton->isEnabled())
            return false;
        if (evenement->type() == QEvent::ShortcutOverride) {
            touche->accept();
            return true;
        }
        // An auto-repeated Enter is still consumed but presses nothing, so holding the key clicks
        // once.
        if (!touche->isAutoRepeat())
            m_bouton->click();
        return true;
    }

private:
    QPushButton* m_bouton;
};

} // namespace

PlateformeQt::Legendes Fenetre::legendesBoites(const FichierLangue& langue)
{
    // Every caption comes from the Main section of the language file.
    auto texte = [&langue](const char* cle) { return langue.TexteLangue(Sections::Main, QString::fromLatin1(cle)); };
    return { texte("Oui"), texte("Non"), texte("Ok") };
}

void Fenetre::peindreEnVert(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void Fenetre::preparerSecondaire(QWidget* fenetre, const char* nom, QSize client)
{
    fenetre->setObjectName(QString::fromLatin1(nom));
    Plateforme::marquer(fenetre);
    fenetre->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    // The client size is fixed, so the window neither grows nor shrinks.
    fenetre->setFixedSize(client);
    // Owned by the window; Occupee finds it by name.
    new Gardien(fenetre);
}

void Fenetre::preparerExtensible(QWidget* fenetre, const char* nom)
{
    fenetre->setObjectName(QString::fromLatin1(nom));
    Plateforme::marquer(fenetre);
    fenetre->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    // Read by agrandir and montrer; windows from preparerSecondaire lack it, so neither resizes
    // them.
    fenetre->setProperty("vobiExtensible", true);
    // Only extensible windows get this Esc shortcut.
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), fenetre);
    echap->setObjectName(QStringLiteral("vobiEchap"));
    QObject::connect(echap, &QShortcut::activated, fenetre, &QWidget::close);
    new Gardien(fenetre);
}

namespace {

// The title bar and borders, before the system has drawn them.
constexpr QSize Cadre(16, 48);

// Falls back to the primary screen; an empty rectangle when there is no screen at all, which
// agrandir takes as a reason to stop.
QRect ecranDe(const QWidget* fenetre)
{
    const QScreen* ecran = fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry() : QRect();
}

// The size the window's layout asks for, within the room of its screen.
QSize tailleVoulue(QWidget* fenetre, const QRect& place)
{
    // Activated first so the size hint reflects the current children and texts.
    if (QLayout* l = fenetre->layout())
        l->activate();
    // At least the minimum hint, at most the room less the frame allowance: with Cadre 16x48, a
    // 900x700 hint stays 900x700 in a 1920x1040 room but becomes 784x552 in an 800x600 one.
    return fenetre->sizeHint().expandedTo(fenetre->minimumSizeHint()).boundedTo(place.size() - Cadre);
}

// Moved the least that puts the whole window, its title bar first, on the screen.
void garderALEcran(QWidget* fenetre, const QRect& place)
{
    // The frame is estimated as the position plus the size plus Cadre. Right and bottom are pulled
    // in first, then left and top, so a frame larger than the room ends at its top-left and the
    // title bar stays reachable.
    QRect cadre(fenetre->pos(), fenetre->size() + Cadre);
    cadre.moveRight(qMin(cadre.right(), place.right()));
    cadre.moveBottom(qMin(cadre.bottom(), place.bottom()));
    cadre.moveLeft(qMax(cadre.left(), place.left()));
    cadre.moveTop(qMax(cadre.top(), place.top()));
    if (cadre.topLeft() != fenetre->pos())
        fenetre->move(cadre.topLeft());
}

} // namespace

// A row of one or two widgets still gets an empty stretching layout in column 2. Column 2's
// stretch of 1 makes it take the spare width.
void Fenetre::ranger(QGridLayout* grille, std::span<const std::initializer_list<QWidget*>> rangees)
{
    for (int r = 0; r < int(rangees.size()); ++r) {
        auto* suite = new QHBoxLayout;
        int k = 0;
        for (QWidget* w : rangees[std::size_t(r)]) {
            if (k < 2)
                grille->addWidget(w, r, k);
            else
                suite->addWidget(w);
            ++k;
        }
        suite->addStretch();
        grille->addLayout(suite, r, 2);
    }
    grille->setColumnStretch(2, 1);
}

// Only grows: the wanted size is expanded to the current one, so a window the player enlarged
// keeps its size. For instance 600x400 now and 650x380 wanted gives 650x400.
void Fenetre::agrandir(QWidget* fenetre)
{
    if (!fenetre->isVisible() || !fenetre->property("vobiExtensible").toBool())
        return;
    const QRect place = ecranDe(fenetre);
    if (place.isEmpty())
        return;
    const QSize voulue = tailleVoulue(fenetre, place).expandedTo(fenetre->size());
    if (voulue != fenetre->size()) {
        fenetre->resize(voulue);
        garderALEcran(fenetre, place);
    }
}

void Fenetre::preparerBouton(QPushButton* bouton)
{
    // Outside a dialog, an auto-default button takes Enter only while it has
    // the focus; it is never pressed from another control.
    bouton->setAutoDefault(true);
    // Not default, so no button of the window takes Enter when the focus is elsewhere.
    bouton->setDefault(false);
    // And the key is the button's own, pressed explicitly: where a system's
    // keys reach the window otherwise (Wine), Enter still presses it.
    bouton->installEventFilter(new ToucheEntree(bouton));
}

QString Fenetre::cheminEnregistrement(QWidget* parent, const QString& titre, const QString& nom, const QString& filtre,
    const QString& extension)
{
    // The folder last saved to in this run.
    static QString dossier;
    // Recomputed when never set or when the remembered folder no longer exists.
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Never the program's folder, the current one: the home folder when
    // there are no documents.
    if (!QFileInfo(dossier).isDir())
        dossier = QDir::homePath();
    QFileDialog boite(parent, titre, QDir(dossier).filePath(nom), filtre);
    boite.setObjectName(QStringLiteral("Enregistrer"));
    boite.setAcceptMode(QFileDialog::AcceptSave);
    boite.setFileMode(QFileDialog::AnyFile);
    boite.setDefaultSuffix(extension);
    // Cancelling, or accepting with no file, gives the empty string.
    if (boite.exec() != QDialog::Accepted || boite.selectedFiles().isEmpty())
        return {};
    QString chemin = boite.selectedFiles().constFirst();
    if (chemin.isEmpty())
        return {};
    // The box of the system may not add it.
    if (QFileInfo(chemin).suffix().compare(extension, Qt::CaseInsensitive) != 0)
        chemin += QLatin1Char('.') + extension;
    // Remembered for the next call in this run.
    dossier = QFileInfo(chemin).absolutePath();
    return chemin;
}

qreal Fenetre::largeurDuTexte(const QWidget* controle)
{
    if (const auto* boite = qobject_cast<const QLineEdit*>(controle)) {
        QStyleOptionFrame option;
        option.initFrom(boite);
        option.rect = boite->rect();
        option.lineWidth = boite->hasFrame() ? boite->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, boite) : 0;
        const QRect r = boite->style()->subElementRect(QStyle::SE_LineEditContents, &option, boite)
                            .marginsRemoved(boite->textMargins());
        return r.width() - 2 * 2;  // the box's own margin on each side
    }
    if (const auto* label = qobject_cast<const QLabel*>(controle))
        return label->contentsRect().width() - 2 * qMax(0, label->indent()) - 2 * label->margin();
    if (const auto* bouton = qobject_cast<const QPushButton*>(controle)) {
        QStyleOptionButton option;
        option.initFrom(bouton);
        option.rect = bouton->rect();
        return bouton->style()->subElementRect(QStyle::SE_PushButtonContents, &option, bouton).width();
    }
    return controle->contentsRect().width();
}

QFont Fenetre::policeQuiTient(const QWidget* controle, const QFont& police, const QStringList& textes)
{
    // Computed once from the control's current geometry; every try is measured against this width.
    const qreal largeur = largeurDuTexte(controle);
    auto tient = [&](const QFont& essai) {
        // Each advance is rounded up, so a text that overshoots by a fraction of a pixel counts as
        // not fitting.
        const QFontMetricsF mesure(essai, controle);
        for (const QString& texte : textes)
            if (std::ceil(mesure.horizontalAdvance(texte)) > largeur)
                return false;
        return true;
    };
    if (tient(police))
        return police;
    // 8 points when the font has no point size. From 9 points the tries run 9 normal, 9 condensed,
    // 8.5 normal and so on down to 6 condensed; when nothing fits, that last try, 6 points
    // condensed, is returned.
    const qreal design = police.pointSizeF() > 0 ? police.pointSizeF() : 8;
    QFont essai = police;
    for (qreal points = design; points >= 6; points -= 0.5) {
        essai.setPointSizeF(points);
        // The stretch goes back to the design's at each size, since the previous try left it
        // condensed.
        essai.setStretch(police.stretch());
        if (tient(essai))
            return essai;
        essai.setStretch(QFont::Condensed);
        if (tient(essai))
            return essai;
    }
    return essai;
}

void Fenetre::ajuster(QWidget* controle, const QStringList& textes)
{
    // Stored at the first call only, so each later fit starts from the design font: shrinking
    // never accumulates, and a shorter text gets the full size back.
    static const char* const cle = "vobiPoliceDesign";
    if (!controle->property(cle).isValid())
        controle->setProperty(cle, controle->font());
    controle->setFont(policeQuiTient(controle, controle->property(cle).value<QFont>(), textes));
}

void Fenetre::ajusterTextes(QWidget* fenetre)
{
    for (QLabel* label : fenetre->findChildren<QLabel*>()) {
        if (!label->wordWrap() && !label->text().isEmpty())
            ajuster(label, { label->text() });
    }
    // Mnemonic ampersands are removed while "&&" becomes one literal "&" through a \1 placeholder:
    // "Save && &Quit" is measured as "Save & Quit".
    for (QPushButton* bouton : fenetre->findChildren<QPushButton*>())
        ajuster(bouton, { QString(bouton->text()).replace(QLatin1String("&&"), QLatin1String("\1")).remove(u'&').replace(u'\1', u'&') });
}

namespace {

double luminance(const QColor& couleur)
{
    // sRGB channels are linearised before weighting; the three weights add up to 1, so the
    // luminance runs from 0 to 1.
    auto lineaire = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lineaire(couleur.redF()) + 0.7152 * lineaire(couleur.greenF()) + 0.0722 * lineaire(couleur.blueF());
}

double contraste(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio runs from 1 to 21: black on white gives (1 + 0.05) / (0 + 0.05) = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor melange(const QColor& a, const QColor& b, double part)
{
    // A straight mix of each channel: part 0 gives `a`, part 1 gives `b`.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * part), float(a.greenF() + (b.greenF() - a.greenF()) * part),
        float(a.blueF() + (b.blueF() - a.blueF()) * part));
}

// Above the 4.5 to 1 that a reader needs: the anti-aliased strokes of small
// type seldom reach their full colour.
constexpr double ContrasteVise = 5;

// The least change of `texte` toward black or white that reads on `fond`;
// black or white themselves always give at least 4.58 to 1.
QColor lisible(const QColor& texte, const QColor& fond)
{
    // Steps of 5 per cent; at each step black is tried before white, so the smallest change wins
    // and black wins a tie. The last step is pure black or white; should neither reach 5, the
    // better of the two is returned.
    for (int pas = 1; pas <= 20; ++pas) {
        for (const QColor& extreme : { QColor(Qt::black), QColor(Qt::white) }) {
            const QColor essai = melange(texte, extreme, pas / 20.0);
            if (contraste(essai, fond) >= ContrasteVise)
                return essai;
        }
    }
    return contraste(Qt::black, fond) > contraste(Qt::white, fond) ? Qt::black : Qt::white;
}

void corriger(QWidget* widget)
{
    static constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> paires[] = {
        { QPalette::WindowText, QPalette::Window },
        { QPalette::Text, QPalette::Base },
        { QPalette::ButtonText, QPalette::Button },
        { QPalette::HighlightedText, QPalette::Highlight },
        { QPalette::ToolTipText, QPalette::ToolTipBase },
    };
    QPalette palette = widget->palette();
    bool change = false;
    for (QPalette::ColorGroup groupe : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        for (const auto& [texte, fond] : paires) {
            // Only pairs below 4.5 are changed, yet each change aims at 5: a pair at 4.6 is left
            // as it is.
            if (contraste(palette.color(groupe, texte), palette.color(groupe, fond)) < 4.5) {
                palette.setColor(groupe, texte, lisible(palette.color(groupe, texte), palette.color(groupe, fond)));
                change = true;
            }
        }
    }
    // setPalette is called only when something changed, since it gives the widget a palette of its
    // own.
    if (change)
        widget->setPalette(palette);
}

} // namespace

void Fenetre::rendreLisible(QWidget* fenetre)
{
    corriger(fenetre);
    // Parents first: a control without colours of its own takes them from
    // its parent, already mended.
    for (QWidget* controle : fenetre->findChildren<QWidget*>()) {
        // Controls without a palette of their own inherit the already mended one and are skipped.
        if (controle->testAttribute(Qt::WA_SetPalette))
            corriger(controle);
    }
}

void Fenetre::montrer(QWidget* fenetre)
{
    // The first showing only: it marks the window centred, sizes it, and centres its frame on the
    // screen's available area. Later calls only show, raise and activate it.
    if (!fenetre->isVisible() && !fenetre->property("vobiCentree").toBool()) {
        fenetre->setProperty("vobiCentree", true);
        const QScreen* ecran = fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
        if (fenetre->property("vobiExtensible").toBool() && ecran)
            fenetre->resize(tailleVoulue(fenetre, ecranDe(fenetre)));
        else
            fenetre->adjustSize();
        if (ecran) {
            // An extensible window's frame is estimated with Cadre, the system not having drawn it
            // yet.
            QRect cadre = fenetre->property("vobiExtensible").toBool() ? QRect(QPoint(), fenetre->size() + Cadre)
                                                                       : fenetre->frameGeometry();
            cadre.moveCenter(ecran->availableGeometry().center());
            fenetre->move(cadre.topLeft());
        }
    }
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
}

Fenetre::Occupee::Occupee(QWidget* fenetre)
    : m_fenetre(fenetre)
{
    // A window without a Gardien counts nothing; chargee then depends only on the window still
    // existing.
    if (Gardien* gardien = Gardien::de(fenetre))
        gardien->entrer();
}

Fenetre::Occupee::~Occupee()
{
    // The QPointer is null once the window has been deleted, and there is nothing left to release.
    if (Gardien* gardien = Gardien::de(m_fenetre))
        gardien->sortir();
}

bool Fenetre::Occupee::chargee() const
{
    const Gardien* gardien = Gardien::de(m_fenetre);
    // False when the window has been deleted or has received a Close.
    return m_fenetre && !(gardien && gardien->ferme());
}
