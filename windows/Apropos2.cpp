#include "windows/Apropos2.h"

#include "base/Adresses.h"
#include "base/Garde.h"
#include "base/Metadonnees.h"
#include "base/Sections.h"
#include "base/Version.h"
#include "files/Profil.h"
#include "platform/Plateforme.h"
#include "windows/Fenetre.h"
#include "windows/Geometrie.h"

#include <QAccessibleWidget>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <functional>

namespace {

// A label that runs its command on a click: a press and a release of the
// left button, the release over the label. Not a rich-text QLabel with an
// anchor: a screen reader sees that one as static text with no press action,
// and the focus it gets as the window opens selects no anchor, so that Enter
// opens nothing until a Tab has.
class Lien : public QLabel {
public:
    Lien(const QString& texte, QWidget* parent, std::function<void()> commande)
        : QLabel(texte, parent)
        , m_commande(std::move(commande))
    {
        setCursor(Qt::PointingHandCursor);
        // Reached with Tab and followed with Enter or Space, so that the
        // keyboard opens what a click opens; a click gives no focus, so the
        // mouse leaves no focus frame behind.
        setFocusPolicy(Qt::TabFocus);
        // Asked for while the label was still being built, a screen reader
        // was given a plain label's interface: the next asking makes a link's.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(this);
        if (iface && iface->role() != QAccessible::Link)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }

    void activer() { m_commande(); }

protected:
    void keyPressEvent(QKeyEvent* evenement) override
    {
        switch (evenement->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (evenement->modifiers() == Qt::NoModifier || evenement->modifiers() == Qt::KeypadModifier) {
                activer();
                return;
            }
            break;
        default:
            break;
        }
        QLabel::keyPressEvent(evenement);
    }

    void paintEvent(QPaintEvent* evenement) override
    {
        QLabel::paintEvent(evenement);
        if (!hasFocus())
            return;
        QPainter peintre(this);
        QStyleOptionFocusRect cadre;
        cadre.initFrom(this);
        cadre.rect = contentsRect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &cadre, &peintre, this);
    }

    void mousePressEvent(QMouseEvent* evenement) override
    {
        m_presse = evenement->button() == Qt::LeftButton;
    }

    void mouseReleaseEvent(QMouseEvent* evenement) override
    {
        const bool clic = m_presse && evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint());
        m_presse = false;
        if (clic)
            m_commande();
    }

private:
    std::function<void()> m_commande;
    bool m_presse = false;
};

// What a screen reader sees of a link label: a link, named by the text it
// shows, that its "press" action opens.
class LienAccessible : public QAccessibleWidget {
public:
    explicit LienAccessible(Lien* lien)
        : QAccessibleWidget(lien, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString texte = QAccessibleWidget::text(t);
        if (texte.isEmpty() && t == QAccessible::Name)
            texte = static_cast<const QLabel*>(widget())->text();
        return texte;
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<Lien*>(widget())->activer();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* fabriqueLiens(const QString&, QObject* objet)
{
    if (auto* lien = dynamic_cast<Lien*>(objet))
        return new LienAccessible(lien);
    return nullptr;
}

// The logo with its white made transparent, so that it sits on the window's
// own colour; scaled once the white is gone, so that its edges blend.
QPixmap logo(QSize cadre)
{
    QImage image(QStringLiteral(":/images/logo.png"));
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((ligne[x] & 0xffffff) == 0xffffff)
                ligne[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(image.scaled(cadre, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// A wrapped label's text whole within its rectangle, which stays the
// design's: its type down by half a point while the lines run past the
// bottom, to 6 points at least.
void tenirEnHauteur(QLabel* label)
{
    QFont police = label->font();
    const auto tient = [label] { return label->heightForWidth(label->contentsRect().width()) <= label->contentsRect().height(); };
    while (!tient() && police.pointSizeF() > 6) {
        police.setPointSizeF(std::max(6.0, police.pointSizeF() - 0.5));
        label->setFont(police);
    }
}

} // namespace

Apropos2::Apropos2(Contexte& contexte, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
{
    Fenetre::preparerSecondaire(this, "Apropos2", Geometrie::taille(5325, 2625));
    static const bool fabriqueInstallee = (QAccessible::installFactory(fabriqueLiens), true);
    Q_UNUSED(fabriqueInstallee);

    auto etiquette = [](QLabel* label, const char* nom, QRect place, qreal points, Qt::Alignment alignement) {
        label->setObjectName(QString::fromLatin1(nom));
        label->setGeometry(place);
        QFont police;
        // Newer systems carry its outline successor rather than the bitmap face.
        police.setFamilies({ QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif") });
        police.setPointSizeF(points);
        label->setFont(police);
        label->setAlignment(alignement);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
        label->setPalette(palette);
        return label;
    };
    auto lien = [&](const char* nom, QRect place, Qt::Alignment alignement, const QString& texte, IdRapport id,
                    const QString& adresse) {
        QLabel* label = etiquette(new Lien(texte, this, [this, id, adresse] {
            // A failure reports, and a report sent handles events: the
            // window, this label and this very command must outlive it.
            const Fenetre::Occupee occupee(this);
            Garde::operation(id, [this, &adresse] { m_contexte.plateforme.ouvrirAdresse(adresse); });
        }), nom, place, 8.25,
            alignement | Qt::AlignTop);
        QFont police = label->font();
        police.setUnderline(true);
        label->setFont(police);
        // Where the font is wider than the design's, the label grows from its
        // anchor to show its whole text, but never into the description's
        // column; the tooltip then still shows all of it.
        const int manque = label->sizeHint().width() - place.width();
        if (manque > 0) {
            QRect agrandie = place;
            if (alignement & Qt::AlignHCenter)
                agrandie.adjust(-(manque + 1) / 2, 0, manque / 2, 0);
            else
                agrandie.setRight(std::min(place.right() + manque, Label12->geometry().left() - 1));
            label->setGeometry(agrandie);
        }
        label->setToolTip(texte);
        return label;
    };

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Geometrie::rect(120, 120, 2250, 1680));
    Image1->setPixmap(logo(Image1->size()));
    // The maker's logo: spoken as the maker's name.
    Image1->setAccessibleName(QString::fromUtf8(Metadonnees::Societe));

    const Qt::Alignment haut = Qt::AlignHCenter | Qt::AlignTop;
    Label9 = etiquette(new QLabel(QStringLiteral("Label9"), this), "Label9", Geometrie::rect(3000, 120, 1695, 495), 18, haut);
    Label11 = etiquette(new QLabel(QStringLiteral("Label11"), this), "Label11", Geometrie::rect(2520, 480, 2535, 255), 12, haut);
    Label12 = etiquette(new QLabel(QStringLiteral("Label12"), this), "Label12", Geometrie::rect(2520, 840, 2535, 1695), 8.25, haut);
    Label12->setWordWrap(true);

    const QString siteSociete = QString::fromLatin1(Adresses::SiteSociete);
    const QString siteProduit = QString::fromLatin1(Adresses::SiteProduit);
    Label4 = lien("Label4", Geometrie::rect(480, 1800, 1575, 255), Qt::AlignLeft, siteSociete, IdRapport::LienSociete, siteSociete);
    Label13 = lien("Label13", Geometrie::rect(480, 2040, 1575, 255), Qt::AlignLeft, siteProduit, IdRapport::LienProduit, siteProduit);
    Label14 = lien("Label14", Geometrie::rect(1080, 2280, 375, 255), Qt::AlignHCenter, QStringLiteral("Email"), IdRapport::LienEmail,
        QStringLiteral("mailto:") + QString::fromLatin1(Adresses::Email));
    Label14->setAccessibleDescription(QString::fromLatin1(Adresses::Email));
    Fenetre::rendreLisible(this);

    Form_Load();
}

QString Apropos2::ligneVersion(int majeure, int mineure, int revision)
{
    return QStringLiteral("Version ") + Version::texte(majeure, mineure, revision);
}

void Apropos2::Form_Load()
{
    const Fenetre::Occupee occupee(this);
    Garde::operation(IdRapport::ChargementApropos, [this] {
        setWindowTitle(m_contexte.langue.TexteLangue(Sections::About, QStringLiteral("Titre"))
            + QStringLiteral(" de Vobi v2"));
        Label9->setText(QString::fromUtf8(Metadonnees::Titre));
        Label11->setText(ligneVersion(Metadonnees::VersionMajeure, Metadonnees::VersionMineure, Metadonnees::Revision));
        Label12->setText(QStringList {
            QString::fromUtf8(Metadonnees::Description),
            QString::fromUtf8(Metadonnees::Societe),
            QString::fromUtf8(Metadonnees::Copyright),
        }.join(u'\n'));
        tenirEnHauteur(Label12);
        Fenetre::ajusterTextes(this);
    });
}
