#pragma once

#include "platform/db/RowSet.h"

#include <QMap>
#include <QVariant>
#include <memory>

class Database;

// A statement with placeholders, its values bound by position (from 0) with a
// bind type code of its database, which converts each value as its code asks.
class PreparedStatement {
public:
    PreparedStatement(Database& database, QString sql) : database_(database), sql_(std::move(sql)) {}
    virtual ~PreparedStatement() = default;

    void BindType(int position, int typeCode);
    void Bind(int position, const QVariant& value);
    std::unique_ptr<RowSet> SelectSQL();
    void ExecuteSQL();

    const QString& SQL() const { return sql_; }
    int TypeAt(int position) const { return types_.value(position, -1); }
    QVariant ValueAt(int position) const { return values_.value(position); }
    // The bound values in placeholder order, each converted as its type code asks.
    QVariantList boundValues() const;

private:
    Database& database_;
    QString sql_;
    QMap<int, int> types_;
    QMap<int, QVariant> values_;
};
