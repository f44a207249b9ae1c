#include "platform/db/RowRead.h"

#include "platform/db/Database.h"
#include "platform/db/SQLiteFileRead.h"
#include "platform/db/SteppedRowRead.h"

#include <QFileInfo>

#include <utility>

namespace {

// From this size on a data file holds enough rows that a read may take long.
constexpr qint64 kFileReadElsewhereBytes = 2 * 1024 * 1024;

// The file a read of this database takes on a connection of its own, if it is worth it.
std::optional<QString> fileReadElsewhere(const Database& database) {
    const std::optional<QString> file = database.OpenableFile();
    if (file && QFileInfo(*file).size() >= kFileReadElsewhereBytes) return file;
    return std::nullopt;
}

}  // namespace

std::unique_ptr<RowRead> RowRead::start(Database& database, const QString& sql, const QVariantList& values,
                                        MakePacker makePacker) {
    if (const std::optional<QString> file = fileReadElsewhere(database))
        return std::make_unique<SQLiteFileRead>(*file, sql, values, std::move(makePacker));
    return std::make_unique<SteppedRowRead>(database.SelectSQL(sql, values), makePacker);
}

std::deque<std::unique_ptr<RowBatch>> RowRead::takeFront(std::deque<std::unique_ptr<RowBatch>>& waiting, size_t most) {
    if (most >= waiting.size()) return std::exchange(waiting, {});
    std::deque<std::unique_ptr<RowBatch>> taken;
    for (; most > 0; --most) {
        taken.push_back(std::move(waiting.front()));
        waiting.pop_front();
    }
    return taken;
}
