#pragma once

#include "platform/db/Database.h"
#include "platform/db/ServerSettings.h"

#include <QString>

// A database on a server reached over the network. The settings are read by
// Connect; changing them does not touch an open connection.
class ServerDatabase : public Database {
public:
    const QString& Host() const { return host_; }
    void setHost(const QString& host) { host_ = host; }
    int Port() const { return port_; }
    void setPort(int port) { port_ = port; }
    const QString& DatabaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name) { databaseName_ = name; }
    const QString& UserName() const { return userName_; }
    void setUserName(const QString& name) { userName_ = name; }
    const QString& Password() const { return password_; }
    void setPassword(const QString& password) { password_ = password; }

    ServerSettings Settings() const { return {host_, port_, databaseName_, userName_, password_}; }

    // Both servers lock a row read this way until the transaction ends.
    QString RowLockClause() const override { return QStringLiteral(" FOR UPDATE"); }

protected:
    explicit ServerDatabase(int defaultPort) : port_(defaultPort) {}

private:
    QString host_;
    int port_;
    QString databaseName_;
    QString userName_;
    QString password_;
};
