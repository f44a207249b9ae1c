#pragma once

#include "formbind/ListLayout.h"
#include "platform/db/RowPacker.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>
#include <vector>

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

    // Joins the values, then trims the concatenater's characters from both ends.
    static QString joinValues(const QStringList& values, const QString& concatenater);

private:
    QByteArrayView trimmed(QByteArrayView text) const {
        while (!text.isEmpty() && trimmable_[static_cast<unsigned char>(text.front())]) text = text.sliced(1);
        while (!text.isEmpty() && trimmable_[static_cast<unsigned char>(text.back())]) text.chop(1);
        return text;
    }
    void packJoined(PackedRows& out);
    void findKey();

    ListLayout layout_;
    RowSet* rows_ = nullptr;
    QVector<QVector<int>> sources_;
    // The common plan, found once: every list column shows one database column, trimmed bytewise.
    std::vector<int> direct_;
    std::array<bool, 256> trimmable_{};  // the concatenater's bytes
    bool byteTrim_ = true;
    // The key's columns, found at the first row; the first of them alone tags a row with an integer key.
    int keyIndex_ = -1;
    QVector<int> keyIndexes_;
    bool integerKey_ = false;
};

}  // namespace FormBind
