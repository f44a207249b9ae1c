#pragma once

#include "platform/db/RowSet.h"


// A row set whose rows are already in memory: the answers a database class
// composes itself, such as table metadata.
class MemoryRowSet : public RowSet {
public:
    MemoryRowSet(QStringList names, QVector<int> types, QVector<QVariantList> rows);

    bool AfterLastRow() const override { return current_ >= rows_.size(); }
    qint64 RowCount() override { return rows_.size(); }
    void Close() override { rows_.clear(); }

protected:
    void advance() override { ++current_; }
    QString sourceTable(int) const override { return {}; }
    QVariant storedValue(int index) const override;

private:
    QVector<QVariantList> rows_;
    qsizetype current_ = 0;
};
