#pragma once

#include "platform/db/MySQLHandles.h"
#include "platform/db/MySQLTypes.h"
#include "platform/db/RowSet.h"

#include <vector>

class Database;

// A row set that fetches the rows of an executed statement one at a time.
// The statement runs with a read-only server cursor, so the rows stay on the
// server and the connection is free for other statements (an UPDATE when the
// row is saved, a transaction) while the cursor moves. The rows of a statement
// the server opens no cursor for (a CALL) are read into memory at once, and
// the statement closed, for the same reason.
class MySQLRowSet : public RowSet {
public:
    // `metadata` describes the statement's result columns (nullptr when it returns none).
    MySQLRowSet(Database* database, MySQLConnection connection, MySQLStatement statement,
                MySQLResult metadata, QString sql, QVariantList values);

    bool AfterLastRow() const override { return done_; }
    qint64 RowCount() override;
    void Close() override;

protected:
    void advance() override;
    QString sourceTable(int index) const override { return tables_.value(index); }
    QVariant storedValue(int index) const override;

private:
    void bindColumns(MYSQL_RES* metadata);
    void readAll();
    // Reads the statement's next row into row_; false after the last.
    bool fetch();
    QVariant fetchedValue(int index);

    Database* database_;
    MySQLConnection connection_;  // outlives the statement, which is closed through it
    MySQLStatement statement_;
    QString sql_;
    QVariantList values_;
    bool done_ = false;
    bool inMemory_ = false;
    QVector<QVariantList> rows_;  // the rows read at once, when there is no cursor
    qsizetype next_ = 0;

    QStringList tables_;
    std::vector<MySQLTypes::Fetch> kinds_;
    std::vector<MYSQL_BIND> binds_;
    std::vector<long long> integers_;
    std::vector<double> reals_;
    std::vector<unsigned long> lengths_;
    std::vector<my_bool> nulls_;
    std::vector<my_bool> errors_;
    QVariantList row_;
};
