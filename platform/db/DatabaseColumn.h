#pragma once

#include "platform/Picture.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class ColumnValues;

// One column of a row set's current row or of a new database row: a view
// that reads and writes the row's value in place.
class DatabaseColumn {
public:
    DatabaseColumn(ColumnValues& row, int index) : row_(&row), index_(index) {}

    QString Name() const;
    int Type() const;
    bool IsNull() const;

    QVariant Value() const;
    void setValue(const QVariant& value);

    QString StringValue() const;
    qint64 IntegerValue() const;
    double DoubleValue() const;
    QDateTime DateTimeValue() const;

    // A picture is stored as JPEG; a column that holds no picture gives nullptr.
    Picture PictureValue() const;
    void setPictureValue(const Picture& picture);

private:
    ColumnValues* row_;
    int index_;
};
