#pragma once

#include "platform/db/ODBCHandles.h"
#include "platform/db/ODBCTypes.h"
#include "platform/db/RowSet.h"

#include <vector>

class Database;

// A row set that fetches the rows of an executed ODBC statement one at a time,
// reading each row whole as the cursor reaches it (drivers hand out a row's
// columns once each, in order). It keeps the statement's bound values, which
// the driver may read until the statement is freed.
class ODBCRowSet : public RowSet {
public:
    ODBCRowSet(Database* database, ODBCConnection connection, ODBCStatement statement,
               std::unique_ptr<ODBCHandles::Parameters> parameters, QString sql, QVariantList values);

    bool AfterLastRow() const override { return done_; }
    qint64 RowCount() override;
    void Close() override;

protected:
    void advance() override;
    QString sourceTable(int index) const override { return tables_.value(index); }
    QVariant storedValue(int index) const override;

private:
    struct Description {
        QStringList names;
        QVector<int> types;
        QStringList tables;
        std::vector<ODBCTypes::Fetch> kinds;
    };
    static Description describe(SQLHSTMT statement);

    // Takes the statement by reference: it is described before it moves here.
    ODBCRowSet(Description description, Database* database, ODBCConnection connection, ODBCStatement&& statement,
               std::unique_ptr<ODBCHandles::Parameters> parameters, QString sql, QVariantList values);

    QVariant read(int index) const;

    Database* database_;
    // Destroyed in reverse: the statement goes first, then the values it may read, then the connection.
    ODBCConnection connection_;
    std::unique_ptr<ODBCHandles::Parameters> parameters_;
    ODBCStatement statement_;
    QString sql_;
    QVariantList values_;
    QStringList tables_;
    std::vector<ODBCTypes::Fetch> kinds_;
    QVariantList row_;
    bool done_ = false;
};
