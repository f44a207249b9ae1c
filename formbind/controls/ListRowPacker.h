#pragma once

#include "platform/ui/PackedRows.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

class RowSet;

namespace FormBind {

// What a results list shows of each database row: the database columns of each
// list column, the text that joins them and the key column. Taken from the
// list once, so that rows can be packed away from it (on another thread).
struct ListLayout {
    QVector<QStringList> columns;  // per list column, the database columns it shows (none: an empty cell)
    QString concatenater;
    QString keyColumn;  // empty: the list is bound to no table connection
};

// Packs a row set's rows as the results list shows them. The list columns'
// sources are looked up once: every row has the same columns.
class ListRowPacker {
public:
    ListRowPacker(const ListLayout& layout, RowSet& rows);

    // Adds the row set's current row to `out`; answers the row's key when it is an integer.
    std::optional<qint64> pack(PackedRows& out);
    // The current row's key, when it is an integer.
    std::optional<qint64> integerKey();

    // Joins the values, then trims the concatenater's characters from both ends.
    static QString joinValues(const QStringList& values, const QString& concatenater);

private:
    QByteArrayView readTrimmed(int source);
    QByteArrayView trimmed(QByteArrayView text) const;
    void findKey();

    const ListLayout& layout_;
    RowSet& rows_;
    QVector<QVector<int>> sources_;
    std::array<bool, 256> trimmable_{};  // the concatenater's bytes
    bool byteTrim_ = true;
    int keyIndex_ = -1;
    bool integerKey_ = false;
};

}  // namespace FormBind
