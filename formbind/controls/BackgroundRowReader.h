#pragma once

#include "formbind/controls/ListRowPacker.h"
#include "platform/ui/PackedRows.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <thread>

namespace FormBind {

// Reads the rows of a statement on an SQLite file on a thread of its own, over
// a connection of its own (SQLite allows one connection per thread), packed as
// the results list shows them, and hands them over in batches. Destroying the
// reader abandons the statement at once (sqlite3_interrupt) and lets the file
// go before the destructor returns: no batch of an abandoned read is handed
// over, and no statement left behind keeps the file locked.
class BackgroundRowReader : public QObject {
    Q_OBJECT
public:
    struct Query {
        QString file;
        QString sql;
        QVariantList values;  // bound by position
        // Where a read that gave way goes on: after the rows it listed (the rows up to
        // this key, when they came in key order; else this many rows).
        std::optional<qint64> afterKey;
        qint64 skipRows = 0;
    };

    BackgroundRowReader(Query query, ListLayout layout, int columns);
    ~BackgroundRowReader() override;

    // The batches read since the last call, at most `most` of them, oldest first (on the thread the reader lives in).
    std::deque<PackedRows> takeBatches(size_t most = SIZE_MAX);
    bool hasBatches() const;
    bool ended() const;
    // Why the read failed (the statement, or a column the list shows and the rows lack), if it did.
    std::optional<QString> failure() const;

signals:
    // Batches are waiting, or the read ended.
    void progressed();

private:
    struct Shared;
    static void read(const std::shared_ptr<Shared>& shared, BackgroundRowReader* reader, const Query& query,
                     const ListLayout& layout, int columns);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace FormBind
