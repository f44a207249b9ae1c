#pragma once

#include <QString>

// Where a database server is and who logs in; a port of 0 means the engine's default.
struct ServerSettings {
    QString host;
    int port = 0;
    QString database;
    QString user;
    QString password;
};
