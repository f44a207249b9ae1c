// Header clicks on the results list's text columns at 100,000 and 1,000,000 readings, as the user
// waits for them: from the click until the list shows its rows in the new order, with the longest
// pause of the event loop. The clicks follow one another, each from the order the one before left,
// as a user's do. Each is set against a bare stable sort of an index array over the same texts,
// from the same order, by the same comparison (letters folded). Each side runs in a process of its
// own, in pairs whose order alternates, and the ratio is taken pair by pair; both sides tell a hash
// of the rows' keys after each click, which must be the same. Figures are medians of several runs.
#include "bench/BareListRead.h"
#include "bench/BenchSupport.h"
#include "bench/ListWindow.h"
#include "bench/PairedRuns.h"
#include "bench/SideProcess.h"
#include "bench/TrackingData.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "platform/CpuState.h"
#include "platform/ui/CompactTableModel.h"

#include <sqlite3.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

constexpr const char* kOurSide = "sort";
constexpr const char* kBareSide = "bare-sort";

// The list's columns: Date Time, Amount, Measurement Type.
enum Column { kDateTime = 0, kAmount = 1, kMeasureType = 2 };

// The clicks in turn. A click on another column sorts it ascending, a second click on the same
// one descending. The first, by Amount, leaves the texts out of the order of their keys; only the
// clicks on text columns are measured.
struct Click {
    Column column;
    const char* what;
};
constexpr Click kClicks[] = {
    {kAmount, "Amount (from the order of the keys)"},
    {kDateTime, "Date Time, from the Amount order"},
    {kMeasureType, "Measurement Type, from the Date Time order"},
    {kMeasureType, "Measurement Type again, descending"},
    {kDateTime, "Date Time, from the Measurement Type order"},
};
constexpr int kClickCount = int(std::size(kClicks));
bool measured(int click) { return kClicks[click].column != kAmount; }

// Whether each click sorts ascending, as the list turns a second click on a column round.
std::vector<bool> directions() {
    std::vector<bool> ascending;
    for (int click = 0; click < kClickCount; ++click)
        ascending.push_back(click == 0 || kClicks[click].column != kClicks[click - 1].column || !ascending.back());
    return ascending;
}

QByteArray hashOfKeys(const std::vector<qint32>& keys) {
    return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(keys.data()),
                                                   qsizetype(keys.size() * sizeof(qint32))),
                                    QCryptographicHash::Sha256)
        .toHex();
}

QByteArray figureName(const char* what, int click) { return QByteArray(what) + QByteArray::number(click); }

// Our side: the window's list with every reading, clicked as kClicks says.
int runOurSide(const QString& file) {
    bench::ListWindow window(file);
    double longest = 0;
    for (int click = 0; click < kClickCount; ++click) {
        const bench::UserWait::Result sort = window.clickHeader(kClicks[click].column);
        std::vector<qint32> keys;
        const CompactTableModel& rows = *window.list->rowsModel();
        for (int row = 0; row < rows.rowCount(); ++row) keys.push_back(qint32(rows.rowTag(row).toLongLong()));
        // The click is done when the list is painted with its rows in their new order.
        bench::SideProcess::tell(figureName("ms", click).constData(), sort.firstShownMs);
        bench::SideProcess::tell(figureName("sorted", click).constData(), sort.doneMs);
        bench::SideProcess::tell(figureName("pause", click).constData(), sort.longestPauseMs);
        bench::SideProcess::tell(figureName("work", click).constData(), sort.longestPauseWorkMs);
        bench::SideProcess::tell(figureName("hash", click).constData(), hashOfKeys(keys));
        if (measured(click)) longest = std::max(longest, sort.firstShownMs);
    }
    // An idle loop as long as the longest sort, under the load of a bare read of every reading.
    bench::SideProcess::tell("idle", bench::UserWait::idleLongestPauseMs(longest, [&](const std::atomic<bool>& stop) {
                                 bench::bareListLoad(file, "SELECT * FROM Tracking", {}, stop);
                             }));
    return 0;
}

// A row's text among its column's texts: where it begins in their one buffer, and its length.
// Eight bytes: the index sorted is as large as the list's own rows.
struct TextEntry {
    quint32 at;
    quint32 size;
};

// The texts of one column, one after another in one buffer, each followed by a zero byte (so that
// no two rows begin at the same place), the buffer then by eight more (so that eight bytes can be
// loaded from any place in a text); and each row's entry, in the order of the rows' keys.
struct Texts {
    std::vector<char> bytes;
    std::vector<TextEntry> rows;

    void add(const char* text, quint32 size) {
        rows.push_back({quint32(bytes.size()), size});
        bytes.insert(bytes.end(), text, text + size);
        bytes.push_back(0);
    }
    void close() { bytes.resize(bytes.size() + 8, 0); }
    // The row whose text begins at `at`.
    quint32 rowAt(quint32 at) const {
        return quint32(std::lower_bound(rows.begin(), rows.end(), at,
                                        [](const TextEntry& entry, quint32 place) { return entry.at < place; }) -
                       rows.begin());
    }
};

Q_ALWAYS_INLINE int foldedByte(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// How the list orders two texts of ASCII, letters folded: by their first byte that differs
// folded, else the shorter first. Eight bytes at a time: where the eight differ, the first byte
// that differs is the lowest set bit of their XOR, loaded so that the first byte in memory is the
// lowest; bytes past the shorter text are masked off. Bytes equal as they stand are equal folded:
// only a byte that differs is folded, and one equal folded ("A" and "a") is cleared and the next
// one looked at.
Q_ALWAYS_INLINE bool foldedLess(const char* bytes, TextEntry a, TextEntry b) {
    const char* x = bytes + a.at;
    const char* y = bytes + b.at;
    const quint32 common = std::min(a.size, b.size);
    for (quint32 i = 0; i < common; i += 8) {
        quint64 differ = qFromLittleEndian<quint64>(x + i) ^ qFromLittleEndian<quint64>(y + i);
        if (common - i < 8) differ &= (quint64(1) << 8 * (common - i)) - 1;
        while (differ) {
            const int bit = std::countr_zero(differ) & ~7;
            const int fx = foldedByte(static_cast<unsigned char>(x[i + quint32(bit) / 8]));
            const int fy = foldedByte(static_cast<unsigned char>(y[i + quint32(bit) / 8]));
            if (fx != fy) return fx < fy;
            differ &= ~(quint64(0xff) << bit);
        }
    }
    return a.size < b.size;
}

// The bare side: the rows' keys, dates, amounts and measurement types read once, then for each
// click an index of the column's entries, in the order the click before left, sorted stably, the
// measured ones timed. Descending is a comparison of its own, not a direction looked at in each.
int runBareSide(const QString& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("the data file cannot be opened");
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT ID, DateTime, Amount, MeasureType FROM Tracking", -1, &statement, nullptr);
    std::vector<qint32> keys;
    std::vector<double> amounts;
    Texts dates, types;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        keys.push_back(qint32(sqlite3_column_int64(statement, 0)));
        amounts.push_back(sqlite3_column_double(statement, 2));
        for (const auto& [texts, column] : {std::pair{&dates, 1}, std::pair{&types, 3}})
            texts->add(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                       quint32(sqlite3_column_bytes(statement, column)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    dates.close();
    types.close();

    CpuState::clearUpperVectorState();
    std::vector<quint32> order(keys.size());  // the rows in the order the last click left
    std::iota(order.begin(), order.end(), 0);
    std::vector<TextEntry> index(keys.size());
    const std::vector<bool> ascending = directions();
    for (int click = 0; click < kClickCount; ++click) {
        const bool up = ascending[size_t(click)];
        double ms = 0;
        if (kClicks[click].column == kAmount) {
            QElapsedTimer clock;
            clock.start();
            std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
                return up ? amounts[a] < amounts[b] : amounts[b] < amounts[a];
            });
            ms = clock.nsecsElapsed() / 1e6;
        } else {
            const Texts& texts = kClicks[click].column == kDateTime ? dates : types;
            for (size_t i = 0; i < order.size(); ++i) index[i] = texts.rows[order[i]];
            const char* bytes = texts.bytes.data();
            QElapsedTimer clock;
            clock.start();
            if (up)
                std::stable_sort(index.begin(), index.end(),
                                 [bytes](TextEntry a, TextEntry b) { return foldedLess(bytes, a, b); });
            else
                std::stable_sort(index.begin(), index.end(),
                                 [bytes](TextEntry a, TextEntry b) { return foldedLess(bytes, b, a); });
            ms = clock.nsecsElapsed() / 1e6;
            for (size_t i = 0; i < order.size(); ++i) order[i] = texts.rowAt(index[i].at);
        }
        std::vector<qint32> sortedKeys;
        sortedKeys.reserve(order.size());
        for (const quint32 row : order) sortedKeys.push_back(keys[row]);
        bench::SideProcess::tell(figureName("ms", click).constData(), ms);
        bench::SideProcess::tell(figureName("hash", click).constData(), hashOfKeys(sortedKeys));
    }
    return 0;
}

void run(int readings, int rounds) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.sqlite");
    bench::copyTrackingDatabase(readings, file);
    QTextStream out(stdout);
    out << "Header clicks on the results list with " << bench::readingsText(readings) << " readings, one after another"
        << " (medians of " << rounds << " pairs)" << Qt::endl;
    bench::PairedRuns sorts[kClickCount];
    std::vector<double> pauses[kClickCount], works[kClickCount], sortedAt[kClickCount], longestPauses, idlePauses;
    for (int round = 0; round < rounds; ++round) {
        bench::SideProcess ours, bare;
        const auto runOurs = [&] { ours = bench::SideProcess::run(kOurSide, {file}); };
        const auto runBare = [&] { bare = bench::SideProcess::run(kBareSide, {file}); };
        bench::runPairInTurn(round, runOurs, runBare);
        double longest = 0;
        for (int click = 0; click < kClickCount; ++click) {
            if (ours.text(figureName("hash", click).constData()) != bare.text(figureName("hash", click).constData()))
                throw std::runtime_error(std::string("the list's order differs from the bare sort's after: ") +
                                         kClicks[click].what);
            sorts[click].add(ours.number(figureName("ms", click).constData()), bare.number(figureName("ms", click).constData()));
            pauses[click].push_back(ours.number(figureName("pause", click).constData()));
            sortedAt[click].push_back(ours.number(figureName("sorted", click).constData()));
            works[click].push_back(ours.number(figureName("work", click).constData()));
            if (measured(click)) longest = std::max(longest, pauses[click].back());
        }
        longestPauses.push_back(longest);
        idlePauses.push_back(ours.number("idle"));
    }
    using bench::median;
    for (int click = 0; click < kClickCount; ++click) {
        out << QString::asprintf("  %-52s %8.1f ms (sorted at %6.1f), bare stable sort %8.1f ms, longest pause %5.1f "
                                 "ms (the window's own work in it %4.1f ms)",
                                 kClicks[click].what, median(sorts[click].ours()), median(sortedAt[click]),
                                 median(sorts[click].baseline()), median(pauses[click]), median(works[click]))
            << Qt::endl;
    }
    for (int click = 0; click < kClickCount; ++click) {
        if (!measured(click)) continue;
        bench::printRatioTarget(QStringLiteral("header sort by %1").arg(kClicks[click].what), readings, sorts[click], 1.5,
                                QString::asprintf("%.1f ms against %.1f ms", median(sorts[click].ours()),
                                                  median(sorts[click].baseline())));
    }
    bench::printTarget("longest event-loop pause, header sort of a text column", readings, median(longestPauses), 50,
                       "ms", QStringLiteral("idle loop %1 ms").arg(median(idlePauses), 0, 'f', 1));
}

}  // namespace

int main(int argc, char** argv) {
    if (bench::SideProcess::isSide(argc, argv, kBareSide)) return runBareSide(QString::fromUtf8(argv[3]));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (bench::SideProcess::isSide(argc, argv, kOurSide)) return runOurSide(QString::fromUtf8(argv[3]));
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(QString(argv[i]).toInt());
    if (sizes.empty()) sizes = {100000, 1000000};
    // Each side's runs vary with the machine by more than the sorts differ: 15 pairs hold the ratio.
    for (const int readings : sizes) run(readings, 15);
    return 0;
}
