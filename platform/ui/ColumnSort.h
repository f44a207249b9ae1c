#pragma once

#include "platform/BackgroundJob.h"
#include "platform/ui/CompactTableModel.h"

#include <QObject>
#include <optional>

// Sorts a model's rows by one column. A cell that is a number as the program shows one
// (ShownNumber) goes by its value, from -Infinity to Infinity; any other text is a word and
// goes case-insensitively as QString::compare orders it. Ascending, the numbers come before
// the words; descending, the words come first, each the other way round. Cells with no
// value to order by, empty ones and NaN, come last both ways. Equal rows keep their order;
// the rows move with their tags. A short list is sorted at once, and so is a longer one whose
// column can be counted into order; a long one by a job over a snapshot of the rows, which puts
// them in their new order there too; rows that changed meanwhile are sorted again. `finished` tells when the rows stand in the new order.
class ColumnSort : public QObject {
    Q_OBJECT
public:
    explicit ColumnSort(CompactTableModel& model, QObject* parent = nullptr);

    // In place of a sort under way. A failure is shown at the handler boundary, and the rows stay as they were.
    void sort(int column, bool ascending);
    // Drops a sort under way.
    void stop() { job_.stop(); }
    bool busy() const { return job_.busy(); }

    // The rows in their new order, sorted on the calling thread. A job's sort stops at its next
    // few thousand comparisons once the job is cancelled.
    static CompactTableModel::Snapshot::Reordering sorted(const CompactTableModel::Snapshot& rows, int column,
                                                          bool ascending, const JobContext* job = nullptr);
    // The same, by counting the rows into the ranks of their words, for a column of at most 64
    // distinct words (empty cells and NaN besides) and no number, as measurement types are: one
    // pass over the rows as they stand, which no comparison sort comes near. None for any other
    // column, found out at its first number or its 65th distinct word.
    static std::optional<CompactTableModel::Snapshot::Reordering> sortedByCounting(
        const CompactTableModel::Snapshot& rows, int column, bool ascending, const JobContext* job = nullptr);
    // QString::compare(a, b, Qt::CaseInsensitive) of two UTF-8 texts.
    static int compare(QByteArrayView a, QByteArrayView b);

    // Lists shorter than this are sorted at once, on the calling thread.
    static constexpr int kRowsSortedInPlace = 20000;
    // Lists shorter than this are counted into order at once where their column allows (a few
    // milliseconds' work): a job's start and end would cost as much again.
    static constexpr int kRowsCountedInPlace = 250000;

signals:
    void finished();

private:
    CompactTableModel& model_;
    int column_ = 0;
    bool ascending_ = true;
    BackgroundJob job_;  // last: it stops before the rest goes
};
