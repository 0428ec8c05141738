#pragma once

#include <QObject>

// A small HTTP server on 127.0.0.1 for the network tests.
class ServeurHttp : public QObject {
    Q_OBJECT
};
