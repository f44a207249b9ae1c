#include "bench/BareListRead.h"

#include "platform/CpuState.h"
#include "platform/ui/CompactTableModel.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QProcess>

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

// The key and the columns the list shows, as the statement names them.
constexpr const char* kKeyColumn = "ID";
constexpr const char* kShownColumns[] = {"DateTime", "Amount", "MeasureType"};

size_t lengthBytes(size_t length) {
    size_t bytes = 1;
    while (length >>= 7) ++bytes;
    return bytes;
}

char* putLength(char* out, size_t length) {
    for (;;) {
        const char low = char(length & 0x7f);
        length >>= 7;
        *out++ = length ? char(low | 0x80) : low;
        if (!length) return out;
    }
}

struct Cell {
    const char* text;
    size_t size;
};

Cell trimmed(const char* text, int size) {
    while (size > 0 && *text == ' ') ++text, --size;
    while (size > 0 && text[size - 1] == ' ') --size;
    return {text, size_t(size)};
}

Cell columnText(sqlite3_stmt* statement, int column) {
    return trimmed(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                   sqlite3_column_bytes(statement, column));
}

// A fractional amount's text with 15 significant digits and no trailing zeros, done the
// cheapest way, as the list does it: a number written with few digits (30.9, 1250) is its
// shortest exact fixed text, which 15 digits leave as it is; any other is rounded to 15.
Cell amountText(double number, char (&out)[32]) {
    const double magnitude = std::fabs(number);
    if (magnitude >= 1e-4 && magnitude < 1e15) {
        const auto fixed = std::to_chars(out, out + sizeof out, number, std::chars_format::fixed);
        int significant = 0;
        for (const char* digit = out; digit < fixed.ptr; ++digit)
            if ((*digit >= '1' && *digit <= '9') || (*digit == '0' && significant > 0)) ++significant;
        if (significant <= 15) return {out, size_t(fixed.ptr - out)};
    }
    const auto general = std::to_chars(out, out + sizeof out, number, std::chars_format::general, 15);
    return {out, size_t(general.ptr - out)};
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

// A read-only connection of this thread's own on a file, as the program's reader opens one.
class ReadOnlyConnection {
public:
    explicit ReadOnlyConnection(const QString& file) {
        if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            const std::string reason = sqlite3_errmsg(db_);
            sqlite3_close(db_);
            throw std::runtime_error(reason);
        }
    }
    ~ReadOnlyConnection() { sqlite3_close(db_); }
    ReadOnlyConnection(const ReadOnlyConnection&) = delete;
    ReadOnlyConnection& operator=(const ReadOnlyConnection&) = delete;
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

char* PackedCells::reserveRow(size_t bytes, qint64 key) {
    if (blocks.empty() || blocks.back().capacity - blocks.back().size < bytes) {
        const size_t capacity = std::max(kBlockBytes, bytes);
        blocks.push_back({std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
    }
    Block& block = blocks.back();
    places.push_back({quint32(blocks.size() - 1), quint32(block.size), key});
    char* row = block.bytes.get() + block.size;
    block.size += bytes;
    return row;
}

std::vector<char> PackedCells::joinedText() const {
    std::vector<char> joined;
    for (const Block& block : blocks) joined.insert(joined.end(), block.bytes.get(), block.bytes.get() + block.size);
    return joined;
}

PackedCells bareListRead(sqlite3* db, const QByteArray& sql, const QVariantList& values) {
    QElapsedTimer clock;
    clock.start();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    bind(db, statement, values);
    const int key = columnNamed(statement, kKeyColumn);
    const int when = columnNamed(statement, kShownColumns[0]);
    const int amount = columnNamed(statement, kShownColumns[1]);
    const int type = columnNamed(statement, kShownColumns[2]);
    PackedCells cells;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        Cell shown[3];
        shown[0] = columnText(statement, when);
        char number[32];
        if (sqlite3_column_type(statement, amount) == SQLITE_FLOAT) {
            shown[1] = amountText(sqlite3_column_double(statement, amount), number);
        } else {
            shown[1] = columnText(statement, amount);
        }
        shown[2] = columnText(statement, type);
        size_t bytes = 0;
        for (const Cell& cell : shown) bytes += lengthBytes(cell.size) + cell.size;
        char* out = cells.reserveRow(bytes, sqlite3_column_int64(statement, key));
        for (const Cell& cell : shown) {
            out = putLength(out, cell.size);
            std::memcpy(out, cell.text, cell.size);
            out += cell.size;
            cells.textBytes += qint64(cell.size);
        }
        if (cells.rows++ == 0) cells.firstRowMs = clock.nsecsElapsed() / 1e6;
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    return cells;
}

PackedCells bareListReadOnThread(const QString& file, const QByteArray& sql, const QVariantList& values,
                                 double* ms) {
    PackedCells cells;
    std::exception_ptr failure;
    QElapsedTimer clock;
    clock.start();
    std::thread reader([&] {
        CpuState::clearUpperVectorState();
        try {
            const ReadOnlyConnection connection(file);
            cells = bareListRead(connection.handle(), sql, values);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    reader.join();
    *ms = clock.nsecsElapsed() / 1e6;
    if (failure) std::rethrow_exception(failure);
    return cells;
}

void bareListLoad(const QString& file, const QByteArray& sql, const QVariantList& values,
                  const std::atomic<bool>& stop) {
    CpuState::clearUpperVectorState();
    const ReadOnlyConnection connection(file);
    sqlite3_progress_handler(
        connection.handle(), 10000,
        [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
        const_cast<std::atomic<bool>*>(&stop));
    try {
        bareListRead(connection.handle(), sql, values);
    } catch (const std::runtime_error&) {
        if (!stop) throw;  // else it was given up
    }
}

double sqliteShellMs(const QString& file, const QByteArray& sql, const QVariantList& values) {
    QStringList arguments{QStringLiteral("-readonly")};
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        // The shell binds ?1, ?2, ... to the values set under those names, each an SQL expression
        // given as one double-quoted word: a text goes as a quoted literal.
        QString literal = value.toString();
        if (value.typeId() == QMetaType::QString)
            literal = QLatin1Char('\'') + literal.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        literal = QLatin1Char('"') +
                  literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\"")) +
                  QLatin1Char('"');
        arguments << QStringLiteral("-cmd") << QStringLiteral(".parameter set ?%1 %2").arg(i + 1).arg(literal);
    }
    // The shell writes every column a statement gives: it gets the statement's rows with the
    // columns the list keeps of them.
    QString shown = QString::fromLatin1(kKeyColumn);
    for (const char* column : kShownColumns) shown += QStringLiteral(", ") + QString::fromLatin1(column);
    arguments << file << QStringLiteral("SELECT %1 FROM (%2)").arg(shown, QString::fromUtf8(sql));
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    shell.start(QStringLiteral("sqlite3"), arguments);
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        throw std::runtime_error("the sqlite3 shell failed: " + shell.readAllStandardError().toStdString());
    return clock.nsecsElapsed() / 1e6;
}

std::vector<char> packedTextOf(const CompactTableModel& model) {
    std::vector<char> text;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QByteArray cell = model.cell(row, column).toUtf8();
            char length[10];
            text.insert(text.end(), length, putLength(length, size_t(cell.size())));
            text.insert(text.end(), cell.begin(), cell.end());
        }
    }
    return text;
}

}  // namespace bench
