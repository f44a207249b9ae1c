#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Values addressed by column position, as a row set's current row or a new
// database row holds them. DatabaseColumn reads and writes through this.
// A NULL value is an invalid QVariant; a blob is a QByteArray.
class ColumnValues {
public:
    virtual ~ColumnValues() = default;

    virtual int ColumnCount() const = 0;
    virtual QString ColumnName(int index) const = 0;
    virtual int ColumnType(int index) const = 0;
    virtual QVariant value(int index) const = 0;
    virtual void setValue(int index, const QVariant& value) = 0;

    // Typed reads; a row set over a database statement answers them without a QVariant.
    virtual bool isNull(int index) const;
    virtual QString stringValue(int index) const;
    virtual qint64 integerValue(int index) const;
    virtual double doubleValue(int index) const;
    // The value's text as UTF-8, valid until the next read or move of the row; lets
    // long lists take texts without decoding and encoding them again.
    virtual QByteArrayView utf8Text(int index) const;

    // The position of the column `name` names (NameMatch: spelled so, else the one spelled so but
    // for case), or -1.
    int IndexOfColumn(const QString& name) const;
    // The same for a column the row must have: a name it lacks is a NilObjectException.
    int ColumnIndex(const QString& name) const;
    void checkIndex(int index) const;

private:
    mutable QByteArray utf8Scratch_;
};
