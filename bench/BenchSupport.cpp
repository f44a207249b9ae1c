#include "bench/BenchSupport.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <sys/resource.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace bench {

double bestOf(int repetitions, const std::function<void()>& run) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        best = std::min(best, clock.nsecsElapsed() / 1e9);
    }
    return best;
}

namespace {
void check(int code, sqlite3* db) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}
}  // namespace

void makeTrackingDatabase(const QString& file, int rows) {
    QFile::remove(file);
    if (!QFile::copy(QStringLiteral(VANTREL_TEMPLATE_DATABASE), file)) throw std::runtime_error("no template");
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO Tracking (DateTime, Amount, MeasureType, Activity, Intensity, Comment) "
                             "VALUES (?, ?, ?, ?, ?, ?)",
                             -1, &insert, nullptr),
          db);
    const char* types[] = {"Calories Burned", "Distance", "Duration", "Steps", "Heart Rate"};
    const char* activities[] = {"Running", "Cycling", "Swimming", "Walking", "Rowing", "Yoga"};
    const char* intensities[] = {"Low", "Moderate", "High", "Very High"};
    const QDateTime start(QDate(2016, 1, 1), QTime(6, 0));
    for (int i = 0; i < rows; ++i) {
        const QByteArray when = start.addSecs(qint64(i) * 317).toString("yyyy-MM-dd HH:mm:ss").toUtf8();
        const QByteArray comment = QByteArray("Reading number ") + QByteArray::number(i);
        sqlite3_bind_text(insert, 1, when.constData(), int(when.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 2, 10 + (i % 500) * 0.25);
        sqlite3_bind_text(insert, 3, types[i % 5], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, activities[i % 6], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, intensities[i % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, comment.constData(), int(comment.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

long long peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

void printRow(const QString& what, double seconds, double baseline, double target) {
    const double ratio = seconds / baseline;
    QTextStream out(stdout);
    out << what.leftJustified(44)
        << QString::asprintf("%9.1f ms  ratio %.2f  (target <= %.2f) %s", seconds * 1000, ratio,
                             target, ratio <= target ? "ok" : "OVER")
        << Qt::endl;
}

}  // namespace bench
