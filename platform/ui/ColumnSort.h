#pragma once

#include "platform/ui/CompactTableModel.h"

#include <QObject>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

// Sorts a list's rows by one column: cells that are numbers by their value, before the
// texts, and texts case-insensitively as QString::compare does; equal rows keep their order. The sort runs on a
// thread of its own over a snapshot of the rows, and puts the rows in their new
// order there too: `finished` tells when they are ready to be adopted.
// Destroying the sort abandons it.
class ColumnSort : public QObject {
    Q_OBJECT
public:
    ColumnSort(CompactTableModel::Snapshot rows, int column, bool ascending);
    ~ColumnSort() override;

    // Puts the model's rows in the sorted order; false when they changed since the snapshot.
    bool adoptInto(CompactTableModel& model);

    // The order on the calling thread: order[i] is the old index of the new row i.
    static std::vector<int> sortedOrder(const CompactTableModel::Snapshot& rows, int column, bool ascending,
                                        const std::atomic<bool>* abandoned = nullptr);
    // QString::compare(a, b, Qt::CaseInsensitive) of two UTF-8 texts.
    static int compare(QByteArrayView a, QByteArrayView b);
    // The value of a cell that is a plain decimal number ("-12.5", "9999"); nothing otherwise.
    static std::optional<double> number(QByteArrayView text);

signals:
    void finished();

private:
    CompactTableModel::Snapshot rows_;
    std::vector<int> order_;
    std::shared_ptr<const CompactTableModel::Snapshot::Rows> reordered_;
    std::atomic<bool> abandoned_{false};
    std::thread thread_;
};
