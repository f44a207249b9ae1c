#include "platform/db/ServerDatabase.h"

#include "platform/Exceptions.h"

#include <QRegularExpression>
#include <utility>

void ServerDatabase::Connect() {
    Close();
    openConnection();
}

void ServerDatabase::Close() {
    dropConnection();
    lost_ = false;
    sessionSettings_.clear();
    transactionSettings_.clear();
}

QString ServerDatabase::serverName() const { return host_ + QLatin1Char(':') + QString::number(port_); }

void ServerDatabase::requireConnection() {
    if (hasConnection()) return;
    if (!lost_) return openConnection();
    try {
        openConnection();
    } catch (const DatabaseException& e) {
        throw ServerConnectionLost(e.ErrorNumber(), serverName(), e.Message().simplified());
    }
    lost_ = false;
    // Each setting is kept again as it runs.
    const QStringList settings = std::exchange(sessionSettings_, {});
    try {
        for (const QString& setting : settings) ExecuteSQL(setting);
    } catch (const DatabaseException& e) {
        // A session without the settings its statements rely on is none to go on with.
        dropConnection();
        lost_ = true;
        sessionSettings_ = settings;
        throw ServerConnectionLost(e.ErrorNumber(), serverName(),
                                   QStringLiteral("its session settings could not be set again: ") +
                                       e.Message().simplified());
    }
}

void ServerDatabase::lose(int errorNumber, const QString& cause) {
    dropConnection();
    lost_ = true;
    transactionSettings_.clear();
    QString words = cause.simplified();
    if (words.endsWith(QLatin1Char('.'))) words.chop(1);
    throw ServerConnectionLost(errorNumber, serverName(), words);
}

void ServerDatabase::ran(const QString& sql) {
    // What a session keeps until it ends: not what ends with the transaction, or belongs to the server.
    static const QRegularExpression setting(
        QStringLiteral("^\\s*(SET|RESET|USE)\\s(?!\\s*(LOCAL|TRANSACTION|GLOBAL|PERSIST|@@GLOBAL)\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!setting.match(sql).hasMatch()) return;
    if (settingsAreTransactional() && InTransaction())
        transactionSettings_ << sql;
    else
        keep(sql);
}

void ServerDatabase::keep(const QString& setting) {
    sessionSettings_.removeAll(setting);
    sessionSettings_ << setting;
}

void ServerDatabase::commit() { Database::CommitTransaction(); }

void ServerDatabase::CommitTransaction() {
    // Not on a new connection: that would commit an empty transaction and tell it as done.
    if (lost_)
        throw ServerConnectionLost(0, serverName(), QStringLiteral("the transaction ended with it"));
    const QStringList settings = std::exchange(transactionSettings_, {});
    try {
        commit();
    } catch (const ServerConnectionLost& e) {
        throw CommitOutcomeUnknown(e.ErrorNumber(), e.server(), e.cause());
    }
    for (const QString& setting : settings) keep(setting);
}

void ServerDatabase::RollbackTransaction() {
    transactionSettings_.clear();
    if (lost_) return;
    Database::RollbackTransaction();
}
