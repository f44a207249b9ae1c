#pragma once

#include "platform/db/RowSet.h"

#include <QMap>
#include <QVariant>
#include <memory>

// A statement with placeholders, its values bound by position (from 0) with the
// bind type code of its database class.
class PreparedStatement {
public:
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

protected:
    explicit PreparedStatement(QString sql) : sql_(std::move(sql)) {}

    virtual QVariant convert(const QVariant& value, int typeCode) const = 0;
    virtual std::unique_ptr<RowSet> select(const QVariantList& values) = 0;
    virtual void execute(const QVariantList& values) = 0;

private:
    QString sql_;
    QMap<int, int> types_;
    QMap<int, QVariant> values_;
};
