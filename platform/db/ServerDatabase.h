#pragma once

#include "platform/db/Database.h"
#include "platform/db/ServerSettings.h"
#include "platform/Exceptions.h"

#include <QString>
#include <QStringList>
#include <optional>

// A database on a server reached over the network. The settings are read by
// Connect; changing them does not touch an open connection.
//
// A connection that breaks (the session ended from elsewhere, the server restarted) is let go:
// the statement that found it broken throws ServerConnectionLost, and the next statement opens a
// new connection with the same settings, then sets again, in order, the session settings that
// statements run outside a transaction set on the lost one (SET, RESET, USE). Nothing else of the
// lost session comes back: its transaction went with it, and no statement is sent again. Where the
// engine's settings are part of the transaction (PostgreSQL), one set within a transaction is kept
// once CommitTransaction has committed it.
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

    // A new session: the settings of an earlier one are not set again. A failed Connect leaves the
    // database without a connection; the next Connect tries again.
    void Connect() final;
    // Ends the session; its settings are forgotten.
    void Close() final;

    // A commit during which the connection broke is CommitOutcomeUnknown; one on a connection that
    // broke during the transaction is ServerConnectionLost: the transaction went with it.
    void CommitTransaction() final;
    // Nothing to roll back on a connection that broke: the server rolled its transaction back.
    void RollbackTransaction() override;

    // Both servers lock a row read this way until the transaction ends.
    QString RowLockClause() const override { return QStringLiteral(" FOR UPDATE"); }

protected:
    explicit ServerDatabase(int defaultPort) : port_(defaultPort) {}

    // The engine's connection: opened with the settings, or let go.
    virtual void openConnection() = 0;
    virtual void dropConnection() = 0;
    virtual bool hasConnection() const = 0;
    // Commits on the engine's connection.
    virtual void commit();
    // Whether a setting made within a transaction ends with it, unless committed.
    virtual bool settingsAreTransactional() const { return false; }

    // For a statement that needs the connection: opens it when there is none, a new one with the
    // lost session's settings after a loss.
    void requireConnection();
    // Does `work` on the engine's open `connection`. A failure for which `lostBecause` gives words
    // (the connection is broken) lets the connection go and is thrown as ServerConnectionLost with
    // the failure's code and those words.
    template <typename Connection, typename Work, typename LostBecause>
    auto onConnection(Connection* connection, Work&& work, LostBecause&& lostBecause) {
        try {
            return work(connection);
        } catch (const DatabaseException& e) {
            if (const std::optional<QString> cause = lostBecause(connection, e)) lose(e.ErrorNumber(), *cause);
            throw;
        }
    }
    // A statement without values ran outside a transaction: a session setting is kept to be set again.
    void ran(const QString& sql);

private:
    [[noreturn]] void lose(int errorNumber, const QString& cause);
    // host:port, as a message names the server.
    QString serverName() const;

    QString host_;
    int port_;
    QString databaseName_;
    QString userName_;
    QString password_;

    // The connection broke, and no new one is open yet.
    bool lost_ = false;
    // Adds a setting to those set again, after an earlier equal one.
    void keep(const QString& setting);

    // The session settings to set again on a new connection, in the order they were run.
    QStringList sessionSettings_;
    // Those run within the transaction under way, kept once it commits.
    QStringList transactionSettings_;
};
