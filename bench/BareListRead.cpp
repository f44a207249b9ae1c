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

#include <sys/mman.h>

namespace bench {

namespace {

// The key and the columns the list shows, as the statement names them.
constexpr const char* kKeyColumn = "ID";
constexpr const char* kShownColumns[] = {"DateTime", "Amount", "MeasureType"};

// The statement's rows with the key and the shown columns alone, in this order, as the list asks
// for them: SQLite flattens it into the statement's own scan.
QByteArray listedColumnsOf(const QByteArray& sql) {
    QByteArray listed = QByteArray("SELECT ") + kKeyColumn;
    for (const char* column : kShownColumns) listed += QByteArray(", ") + column;
    return listed + " FROM (" + sql + ")";
}

// As much text as a list holds, and as many rows (each has three cells, a byte each at least).
constexpr size_t kMostTextBytes = size_t(1) << 31;
constexpr size_t kMostRows = kMostTextBytes / 3;
// The most bytes a cell's length takes.
constexpr size_t kMostLengthBytes = 10;

// Address space for `bytes`, whose pages come as they are first written.
void* reserve(size_t bytes) {
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    return pages;
}

char* putLength(char* out, size_t length) {
    while (length >= 0x80) {
        *out++ = char((length & 0x7f) | 0x80);
        length >>= 7;
    }
    *out++ = char(length);
    return out;
}

struct Cell {
    const char* text;
    size_t size;
};

char* put(char* out, const Cell& cell) {
    out = putLength(out, cell.size);
    std::memcpy(out, cell.text, cell.size);
    return out + cell.size;
}

Cell trimmed(const char* text, int size) {
    while (size > 0 && *text == ' ') ++text, --size;
    while (size > 0 && text[size - 1] == ' ') --size;
    return {text, size_t(size)};
}

Cell columnText(sqlite3_stmt* statement, int column) {
    return trimmed(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                   sqlite3_column_bytes(statement, column));
}

// A fractional amount's text with 15 significant digits and no trailing zeros, as the list
// shows it: a number's shortest exact fixed text when it has at most 15 significant digits
// (std::to_chars), else its 15 digits.
Cell amountText(double number, char (&out)[32]) {
    const double magnitude = std::fabs(number);
    if (magnitude >= 1e-4 && magnitude < 1e15) {
        const auto fixed = std::to_chars(out, out + sizeof out, number, std::chars_format::fixed);
        const size_t size = size_t(fixed.ptr - out);
        // Fewer than 16 characters hold fewer than 16 digits; only a longer text needs them counted.
        if (size <= 15) return {out, size};
        int significant = 0;
        for (const char* digit = out; digit < fixed.ptr; ++digit)
            if ((*digit >= '1' && *digit <= '9') || (*digit == '0' && significant > 0)) ++significant;
        if (significant <= 15) return {out, size};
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
        // The reader's small page cache: it reads the table once.
        sqlite3_exec(db_, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
    }
    ~ReadOnlyConnection() { sqlite3_close(db_); }
    ReadOnlyConnection(const ReadOnlyConnection&) = delete;
    ReadOnlyConnection& operator=(const ReadOnlyConnection&) = delete;
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

PackedCells::PackedCells()
    : text_(static_cast<char*>(reserve(kMostTextBytes)), Unmap{kMostTextBytes}),
      places_(static_cast<Row*>(reserve(kMostRows * sizeof(Row))), Unmap{kMostRows * sizeof(Row)}) {}

void PackedCells::Unmap::operator()(void* pages) const { munmap(pages, bytes); }

std::vector<char> PackedCells::joinedText() const { return std::vector<char>(text_.get(), text_.get() + textSize_); }

qint64 PackedCells::textBytes() const {
    qint64 bytes = 0;
    for (const char* cell = text_.get(); cell < text_.get() + textSize_;) {
        size_t length = 0;
        int shift = 0;
        unsigned char byte;
        do {
            byte = static_cast<unsigned char>(*cell++);
            length |= size_t(byte & 0x7f) << shift;
            shift += 7;
        } while (byte & 0x80);
        bytes += qint64(length);
        cell += length;
    }
    return bytes;
}

PackedCells bareListRead(sqlite3* db, const QByteArray& sql, const QVariantList& values) {
    QElapsedTimer clock;
    clock.start();
    const QByteArray listed = listedColumnsOf(sql);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, listed.constData(), int(listed.size()), &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    bind(db, statement, values);
    // As the program's reader does: preparing can leave the upper vector registers in use, which
    // slows the steps after it.
    CpuState::clearUpperVectorState();
    enum { kKey, kWhen, kAmount, kType };
    PackedCells cells;
    char* const text = cells.text_.get();
    char* out = text;
    PackedCells::Row* const places = cells.places_.get();
    PackedCells::Row* place = places;
    // The text holds as much as a list does, and the keys of the benchmark's data fit in 32 bits:
    // a row is written without a look at either.
    const auto packRow = [&] {
        char number[32];
        const Cell shownAmount = sqlite3_column_type(statement, kAmount) == SQLITE_FLOAT
                                     ? amountText(sqlite3_column_double(statement, kAmount), number)
                                     : columnText(statement, kAmount);
        *place++ = {quint32(out - text), qint32(sqlite3_column_int64(statement, kKey))};
        out = put(put(put(out, columnText(statement, kWhen)), shownAmount), columnText(statement, kType));
    };
    int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        packRow();
        cells.firstRowMs = clock.nsecsElapsed() / 1e6;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) packRow();
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    cells.rows = place - places;
    cells.textSize_ = size_t(out - text);
    return cells;
}

PackedCells bareListReadAlone(const QString& file, const QByteArray& sql, const QVariantList& values, double* ms) {
    QElapsedTimer clock;
    clock.start();
    const ReadOnlyConnection connection(file);
    PackedCells cells = bareListRead(connection.handle(), sql, values);
    *ms = clock.nsecsElapsed() / 1e6;
    return cells;
}

void bareListLoad(const QString& file, const QByteArray& sql, const QVariantList& values,
                  const std::atomic<bool>& stop) {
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
    arguments << file << QString::fromUtf8(listedColumnsOf(sql));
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
            char length[kMostLengthBytes];
            text.insert(text.end(), length, putLength(length, size_t(cell.size())));
            text.insert(text.end(), cell.begin(), cell.end());
        }
    }
    return text;
}

}  // namespace bench
