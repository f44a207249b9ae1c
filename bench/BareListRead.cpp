#include "bench/BareListRead.h"

#include "platform/CpuState.h"
#include "platform/ui/CompactTableModel.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QProcess>

#include <thread>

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

PackedCells bareListReadOnThread(const QString& file, const QByteArray& sql, const QVariantList& values,
                                 double* ms) {
    PackedCells cells;
    std::exception_ptr failure;
    QElapsedTimer clock;
    clock.start();
    std::thread reader([&] {
        CpuState::clearUpperVectorState();
        sqlite3* db = nullptr;
        try {
            if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
                SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
            cells = bareListRead(db, sql, values);
        } catch (...) {
            failure = std::current_exception();
        }
        sqlite3_close(db);
    });
    reader.join();
    *ms = clock.nsecsElapsed() / 1e6;
    if (failure) std::rethrow_exception(failure);
    return cells;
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
        literal = QLatin1Char('"') + literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\"")) + QLatin1Char('"');
        arguments << QStringLiteral("-cmd") << QStringLiteral(".parameter set ?%1 %2").arg(i + 1).arg(literal);
    }
    arguments << file << QString::fromUtf8(sql);
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    shell.start(QStringLiteral("sqlite3"), arguments);
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        throw std::runtime_error("the sqlite3 shell failed: " + shell.readAllStandardError().toStdString());
    return clock.nsecsElapsed() / 1e6;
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
