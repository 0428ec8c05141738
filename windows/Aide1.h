#pragma once

#include <QWidget>

class FichierLangue;
class QPushButton;
class QTextBrowser;

// Help on the real lotteries: what the odds, the expected value, the return
// rate, the estimates and the lifetimes mean, in the language in use.
class Aide1 : public QWidget {
    Q_OBJECT

public:
    explicit Aide1(const FichierLangue& langue, QWidget* parent = nullptr);

    // Every text of the window, in the language file in use.
    void Form_Load();
    // The page as rich text: each heading and its paragraph.
    static QString page(const FichierLangue& langue);
    // Room for some eighty characters a line and a few paragraphs; the
    // window opens within the screen all the same.
    QSize sizeHint() const override;

private:
    const FichierLangue& m_langue;
    QTextBrowser* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
};
