#pragma once

#include "platform/db/DatabaseRow.h"
#include "platform/db/RowPacker.h"
#include "platform/db/RowSaving.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableName.h"

#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

class PreparedStatement;
class RowRead;

// A connection to a database. Failures throw DatabaseException with the
// engine's code and message. Values bind by their QVariant type: an invalid
// QVariant is NULL, a QByteArray a blob, a QDateTime SQL date-time text.
class Database : public RowSaving {
public:
    virtual ~Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection; throws when it cannot.
    virtual void Connect() = 0;
    // Opens the connection and tells whether that worked.
    bool TryConnect();
    virtual bool IsConnected() const = 0;
    virtual void Close() = 0;

    virtual void ExecuteSQL(const QString& sql, const QVariantList& values = {}) = 0;
    // Runs a statement that writes rows (an UPDATE or a DELETE) and gives how many it wrote: each
    // row its condition found that no rule, trigger or row security set aside, whether or not a
    // value changed; nullopt where the engine cannot tell. Here: not told.
    virtual std::optional<qint64> ExecuteWrite(const QString& sql, const QVariantList& values = {});
    virtual std::unique_ptr<RowSet> SelectSQL(const QString& sql, const QVariantList& values = {}) = 0;
    virtual std::unique_ptr<PreparedStatement> Prepare(const QString& sql) = 0;

    virtual void BeginTransaction();
    virtual void CommitTransaction();
    virtual void RollbackTransaction();
    // Begins a transaction that will write: where the engine locks the whole database for a
    // writer, the lock is taken now, so that what the transaction reads first no other
    // writer can change before it writes.
    virtual void BeginWriteTransaction();
    // Whether this connection is inside a transaction now.
    virtual bool InTransaction() = 0;

    // One row per column of the table: ColumnName, FieldType (type code), IsPrimary,
    // NotNull, Length and, on SQLite, cid. A table of no columns gives no rows.
    virtual std::unique_ptr<RowSet> TableColumns(const QString& table) = 0;
    // The table a form names by `written` ("schema.table" or a table alone), as the database spells
    // it: the table of that spelling, else the one whose name (and schema) differ from it only in
    // case (NameMatch). Here, and where none or several do: as written.
    virtual TableName SpelledTable(const QString& written);
    // The columns of the table whose values the database makes itself: `generated` ones it
    // computes from other columns and takes no value for, and `counted` ones it gives a new row that
    // names no value for them (a sequence or identity, AUTO_INCREMENT, SQLite's row id). Here: none.
    struct MadeColumns {
        QStringList generated;
        QStringList counted;
    };
    virtual MadeColumns ColumnsMadeByDatabase(const QString& table);
    QStringList PrimaryKeyOf(const QString& table) override;
    // How many rows a SELECT with these values gives, counted by the database.
    qint64 CountRows(const QString& sql, const QVariantList& values);
    // A SELECT without the blanks and semicolons that end it, to stand within another statement.
    static QString Nestable(const QString& sql);

    void AddRow(const QString& table, DatabaseRow& row);
    // Adds the row and gives the values its `keyColumns` hold, read by the insert itself, so that
    // nothing else (a trigger, another statement or session) can change what is read; nullopt where
    // the engine cannot tell, or the table has no key. Here by INSERT ... RETURNING.
    virtual std::optional<QVariantList> AddRowReturning(const QString& table, DatabaseRow& row,
                                                        const QStringList& keyColumns);
    void UpdateRow(const QString& table, const QStringList& columns, const QVariantList& values,
                   const QStringList& keyColumns, const QVariantList& key) override;
    // Writes as UpdateRow does and gives the key the row holds now, as stored, so that it is read
    // back however the database stored it (a trigger that moved it, a number rounded to its column):
    // nullopt when no row was written (a rule, trigger or row security set the update aside). Here
    // read by the update itself, UPDATE ... RETURNING.
    virtual std::optional<QVariantList> UpdateRowReturning(const QString& table, const QStringList& columns,
                                                           const QVariantList& values, const QStringList& keyColumns,
                                                           const QVariantList& key);
    // A key's value, read from a column of that type (a ColumnTypes code), as a statement binds it
    // to name the row it was read from. Here: as it was read.
    virtual QVariant BoundKeyValue(const QVariant& value, int columnType) const;
    // What names one row by its key in a WHERE clause: each key column equal to its value, the
    // values bound from placeholder `firstPlaceholder` on, in the key's order. A DatabaseException
    // without key columns.
    QString KeyCondition(const QStringList& keyColumns, int firstPlaceholder) const;

    // What a SELECT of rows about to be written ends with to lock them until the transaction ends,
    // so that no other writer changes them meanwhile; empty where the transaction's begin did so,
    // or where the engine is not known.
    virtual QString RowLockClause() const;
    // A table name quoted for this database's SQL; "schema.table" quotes each part (TableName).
    QString QuoteIdentifier(const QString& name) const;
    QString QuoteTable(const TableName& table) const;
    // A column name quoted whole for this database's SQL, a point in it included ("ver.no").
    virtual QString QuoteColumn(const QString& name) const;
    // The placeholder of the n-th value (from 1) in this database's SQL.
    virtual QString Placeholder(int n) const;

    // What differs between the engines, answered by each engine itself.
    //
    // The operator by which a key column equals its value in KeyCondition.
    virtual QString KeyEquals() const;
    // The codes with which this engine's prepared statements bind a value of each text or number
    // column kind; nullopt on an engine whose statements take no codes.
    struct BindCodes {
        int text, smallInteger, integer, single, dbl, int64;
    };
    virtual std::optional<BindCodes> StatementBindCodes() const;
    // The code for a column kind (a ColumnTypes code); nullopt for every kind but text and
    // number, and everywhere on an engine whose statements take no codes.
    std::optional<int> BindTypeCode(int columnType) const;
    // The value a prepared statement passes on for a value bound with this code: NULL stays
    // NULL, a text code gives the value's text, a whole-number code its whole number, a
    // floating-point code its number; any other code gives the value as it is.
    QVariant BoundValue(const QVariant& value, int typeCode) const;
    // Starts a read of a statement's rows that hands them over in batches, packed by the packer
    // `makePacker` makes, while the caller's event loop runs. Here: in steps from the event loop on
    // this connection; an engine with a better way answers with its own. A statement that cannot
    // run throws here; a failure later is the read's failure().
    virtual std::unique_ptr<RowRead> readRows(const QString& sql, const QVariantList& values,
                                              const MakeRowPacker& makePacker);
    // The column, quoted, as text that LOWER takes whatever the column's type. Here: the column
    // itself, where LOWER takes every type the search compares as text.
    virtual QString TextOfColumn(const QString& quotedColumn) const;
    // Whether this engine's LIKE reads a character of its pattern as an escape unless the statement
    // names one of its own (a backslash on PostgreSQL and MariaDB); not known, it is taken to.
    virtual bool LikeEscapesByDefault() const;
    // Whether a number bound here travels as its text, which the server reads by the column's type:
    // told by the engine's bind codes, where a number column binds with the text code.
    bool BindsNumbersAsText() const;

protected:
    Database() = default;
    static std::unique_ptr<RowSet> tableColumnsResult(QVector<QVariantList> rows, bool withCid);
    // The INSERT that adds the row to the table, its values appended to `values`.
    QString insertStatement(const QString& table, DatabaseRow& row, QVariantList& values) const;
    // The INSERT of a row that names no column: each column takes its default.
    virtual QString insertOfDefaults(const QString& quotedTable) const;
    // Runs a statement that writes and returns rows (... RETURNING). Here: as SelectSQL.
    virtual std::unique_ptr<RowSet> SelectWritten(const QString& sql, const QVariantList& values);
    // The values of the key's columns once `values` are written into `columns`: the key with each
    // written value in its place, as given.
    static QVariantList keyWritten(const QStringList& keyColumns, const QVariantList& key, const QStringList& columns,
                                   const QVariantList& values);
    // UpdateRowReturning where the update cannot return the key: the update counted (ExecuteWrite),
    // and the key the one written (keyWritten); nullopt when it wrote no row.
    std::optional<QVariantList> updateCounted(const QString& table, const QStringList& columns,
                                              const QVariantList& values, const QStringList& keyColumns,
                                              const QVariantList& key);
    // The one row a statement that wrote returned, read whole; nullopt when it returned none.
    std::optional<QVariantList> writtenRow(const QString& sql, const QVariantList& values);
};
