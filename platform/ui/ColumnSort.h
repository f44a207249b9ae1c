#pragma once

#include "platform/ui/CompactTableModel.h"

#include <QObject>
#include <atomic>
#include <thread>
#include <vector>

// Sorts a list's rows by one column's texts, case-insensitively as
// QString::compare does, keeping equal rows in their order. A long list is
// sorted on a thread of its own: `finished` tells when the order is ready.
// Destroying the sort abandons it.
class ColumnSort : public QObject {
    Q_OBJECT
public:
    ColumnSort(CompactTableModel::ColumnTexts texts, bool ascending);
    ~ColumnSort() override;

    // order[i] is the old index of the new row i (valid after `finished`).
    const std::vector<int>& order() const { return order_; }

    // The same order, found on the calling thread.
    static std::vector<int> sortedOrder(const std::vector<QByteArrayView>& cells, bool ascending,
                                        const std::atomic<bool>* abandoned = nullptr);
    // QString::compare(a, b, Qt::CaseInsensitive) of two UTF-8 texts.
    static int compare(QByteArrayView a, QByteArrayView b);

signals:
    void finished();

private:
    CompactTableModel::ColumnTexts texts_;
    std::vector<int> order_;
    std::atomic<bool> abandoned_{false};
    std::thread thread_;
};
