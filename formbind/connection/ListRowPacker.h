#pragma once

#include "formbind/ListLayout.h"
#include "platform/db/RowPacker.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class RowSet;

namespace FormBind {

// Packs a row set's rows as a results list shows them, on whatever thread the read runs.
// The list columns' sources are looked up once: every row has the same columns.
class ListRowPacker final : public RowPacker {
public:
    explicit ListRowPacker(ListLayout layout);

    int columnCount() const override { return int(layout_.columns.size()); }
    void begin(RowSet& rows) override;
    std::optional<qint64> packRow(PackedRows& out) override;
    std::optional<qint64> rowKey() override;
    const ColumnPacking* columnPacking() const override { return straight_ ? &plan_ : nullptr; }
    // The key's columns and those the list shows.
    QStringList columnsRead() const override;

    // Joins the values, then trims the concatenater's characters from both ends.
    static QString joinValues(const QStringList& values, const QString& concatenater);

private:
    void packJoined(PackedRows& out);
    void findKey();
    // The common plan: every list column shows one database column, trimmed bytewise, and the key
    // is an integer column.
    void findColumnPacking();

    ListLayout layout_;
    RowSet* rows_ = nullptr;
    QVector<QVector<int>> sources_;
    bool byteTrim_ = true;
    ColumnPacking plan_;     // trims the concatenater's bytes; the rest holds while straight_
    bool straight_ = false;
    // The key's columns, found at the first row; the first of them alone tags a row with an integer key.
    int keyIndex_ = -1;
    QVector<int> keyIndexes_;
    bool integerKey_ = false;
};

}  // namespace FormBind
