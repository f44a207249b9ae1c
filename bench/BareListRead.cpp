#include "bench/BareListRead.h"

#include "platform/ui/CompactTableModel.h"

#include <sqlite3.h>

#include <QElapsedTimer>

#include <charconv>
#include <stdexcept>

namespace bench {

namespace {

void put(PackedCells& cells, const char* bytes, size_t size) {
    std::vector<char>& out = cells.text;
    cells.textBytes += qint64(size);
    for (quint64 length = size;;) {
        const char low = char(length & 0x7f);
        length >>= 7;
        out.push_back(length ? char(low | 0x80) : low);
        if (!length) break;
    }
    out.insert(out.end(), bytes, bytes + size);
}

void putTrimmed(PackedCells& out, const char* text, int size) {
    while (size > 0 && *text == ' ') ++text, --size;
    while (size > 0 && text[size - 1] == ' ') --size;
    put(out, text, size_t(size));
}

void bind(sqlite3* db, sqlite3_stmt* statement, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        int code;
        if (value.typeId() == QMetaType::QString) {
            const QByteArray text = value.toString().toUtf8();
            code = sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else if (value.typeId() == QMetaType::Double) {
            code = sqlite3_bind_double(statement, i + 1, value.toDouble());
        } else {
            code = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        }
        if (code != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
}

int columnNamed(sqlite3_stmt* statement, const char* name) {
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
        if (sqlite3_stricmp(sqlite3_column_name(statement, i), name) == 0) return i;
    throw std::runtime_error("the statement lacks a shown column");
}

}  // namespace

PackedCells bareListRead(sqlite3* db, const QByteArray& sql, const QVariantList& values) {
    QElapsedTimer clock;
    clock.start();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    bind(db, statement, values);
    const int when = columnNamed(statement, "DateTime");
    const int amount = columnNamed(statement, "Amount");
    const int type = columnNamed(statement, "MeasureType");
    PackedCells cells;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        cells.places.push_back({quint32(cells.text.size()), sqlite3_column_int64(statement, 0)});
        putTrimmed(cells, reinterpret_cast<const char*>(sqlite3_column_text(statement, when)),
                   sqlite3_column_bytes(statement, when));
        if (sqlite3_column_type(statement, amount) == SQLITE_FLOAT) {
            char number[32];
            const auto end = std::to_chars(number, number + sizeof number, sqlite3_column_double(statement, amount),
                                           std::chars_format::general, 15);
            putTrimmed(cells, number, int(end.ptr - number));
        } else {
            putTrimmed(cells, reinterpret_cast<const char*>(sqlite3_column_text(statement, amount)),
                       sqlite3_column_bytes(statement, amount));
        }
        putTrimmed(cells, reinterpret_cast<const char*>(sqlite3_column_text(statement, type)),
                   sqlite3_column_bytes(statement, type));
        if (cells.rows++ == 0) cells.firstRowMs = clock.nsecsElapsed() / 1e6;
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    return cells;
}

PackedCells packedCellsOf(const CompactTableModel& model) {
    PackedCells cells;
    cells.rows = model.rowCount();
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QByteArray text = model.cell(row, column).toUtf8();
            put(cells, text.constData(), size_t(text.size()));
        }
    }
    return cells;
}

}  // namespace bench
