#pragma once

#include <QObject>

// The base of every test suite: after each test, no window of the program
// may be left open. A suite with a cleanup of its own ends it with
// fenetresFermees().
class Suite : public QObject {
    Q_OBJECT

protected:
    // Closes what is still open; fails the test if anything was.
    static void fenetresFermees();

private slots:
    void cleanup() { fenetresFermees(); }
};
