#pragma once

#include <QWidget>

// The statistics window: the count of draws by number of matches, the total,
// and each count's share in percent, all derived from Config.
class Stat : public QWidget {
    Q_OBJECT

public:
    explicit Stat(QWidget* parent = nullptr);

    // The load handler and the public refresh: recomputes every figure from
    // Config. Never shows or hides the window.
    void Form_Load();
};
