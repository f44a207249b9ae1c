#pragma once

#include "platform/db/RowSet.h"

#include <memory>

// A row set whose rows are already in memory: the answers a database class
// composes itself, such as table metadata, and the rows of a query read at once.
class MemoryRowSet : public RowSet {
public:
    // `tables` names the table each column was selected from, when the rows can be saved back to it.
    // `notText` gives, row by row, the columns whose stored bytes are not UTF-8 text; none when it
    // is shorter.
    MemoryRowSet(QStringList names, QVector<int> types, QVector<QVariantList> rows, RowSaving* database = nullptr,
                 QStringList tables = {}, QVector<QList<int>> notText = {});

    bool AfterLastRow() const override { return current_ >= rows_.size(); }
    qint64 RowCount() override { return rows_.size(); }
    void Close() override { rows_.clear(); }
    bool storedBytesAreNotText(int index) const override {
        return current_ < notText_.size() && notText_[current_].contains(index);
    }

protected:
    void advance() override { ++current_; }
    QString sourceTable(int index) const override { return tables_.value(index); }
    QVariant storedValue(int index) const override;

private:
    QVector<QVariantList> rows_;
    QStringList tables_;
    QVector<QList<int>> notText_;
    qsizetype current_ = 0;
};

// The rows from the current one on, read into a row set of their own; `source` is
// closed, so the database holds nothing open for them. The copy can still be edited
// and saved to its table.
std::unique_ptr<RowSet> readIntoMemory(RowSet& source);
