#pragma once

#include "platform/db/PostgreSQLHandles.h"
#include "platform/db/RowSet.h"

#include <functional>

// A row set over a complete PostgreSQL result: the server has sent every row,
// so the connection is free for other statements while the cursor moves.
class PostgreSQLRowSet : public RowSet {
public:
    // `tableNameOf` gives the "schema.table" name of a table's OID, which only the database can look up.
    PostgreSQLRowSet(RowSaving* database, PostgreSQLResult result, std::function<QString(Oid)> tableNameOf);

    bool AfterLastRow() const override { return !result_ || row_ >= rowCount_; }
    qint64 RowCount() override { return result_ ? rowCount_ : 0; }
    void Close() override { result_.reset(); }

protected:
    void advance() override { ++row_; }
    QString sourceTable(int index) const override;
    QVariant storedValue(int index) const override;
    bool storedIsNull(int index) const override;

private:
    // The row under the cursor; reading after the last row is an error.
    int current() const;

    std::function<QString(Oid)> tableNameOf_;
    PostgreSQLResult result_;
    int rowCount_;
    int row_ = 0;
};
