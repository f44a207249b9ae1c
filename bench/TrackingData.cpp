#include "bench/TrackingData.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <random>
#include <stdexcept>

namespace bench {

namespace {

void check(int code, sqlite3* db) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

struct Measure {
    const char* type;
    int weight;      // how often it is recorded, relative to the others
    int low, high;   // the amount's range, in units of 1 / `parts`
    int parts;
};

// Calories to one decimal, distances to two, minutes to a half, whole steps and beats: about
// 48,000 distinct amounts, each the number a person writes (30.9, never 30.900000000000002).
constexpr Measure kMeasures[] = {
    {"Calories Burned", 30, 500, 15000, 10},
    {"Distance", 25, 50, 4220, 100},
    {"Duration", 20, 10, 360, 2},
    {"Steps", 15, 500, 30000, 1},
    {"Heart Rate", 10, 50, 190, 1},
};

const char* const kActivities[] = {"Running", "Cycling", "Swimming", "Walking", "Rowing", "Yoga", "Hiking"};
const char* const kIntensities[] = {"Low", "Moderate", "High", "Very High"};
const char* const kComments[] = {"Felt good", "Tired legs", "New route along the river", "Windy",
                                 "With the club", "Easy recovery day", "Personal best!", "Rain most of the way"};

void generate(const QString& file, int rows) {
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
    std::mt19937_64 random(20160101);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int totalWeight = 0;
    for (const Measure& measure : kMeasures) totalWeight += measure.weight;
    // A reading every 1 to 9.5 minutes on average spread: 1,000,000 readings cover about ten years.
    QDateTime when(QDate(2014, 1, 1), QTime(6, 0));
    for (int i = 0; i < rows; ++i) {
        when = when.addSecs(between(60, 574));
        const QByteArray whenText = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        int pick = between(1, totalWeight);
        const Measure* measure = kMeasures;
        while (pick > measure->weight) pick -= (measure++)->weight;
        const QByteArray comment =
            between(0, 9) < 6 ? QByteArray() : QByteArray(kComments[between(0, std::size(kComments) - 1)]);
        sqlite3_bind_text(insert, 1, whenText.constData(), int(whenText.size()), SQLITE_TRANSIENT);
        // A division, not a product with 0.1: the quotient is the double nearest the written decimal.
        sqlite3_bind_double(insert, 2, double(between(measure->low, measure->high)) / measure->parts);
        sqlite3_bind_text(insert, 3, measure->type, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, kActivities[between(0, std::size(kActivities) - 1)], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, kIntensities[between(0, std::size(kIntensities) - 1)], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, comment.constData(), int(comment.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

}  // namespace

QString trackingDatabase(int rows) {
    const QDir folder(QStringLiteral(VANTREL_BENCH_DATA_DIR));
    folder.mkpath(QStringLiteral("."));
    const QString file = folder.filePath(QStringLiteral("tracking-%1.sqlite").arg(rows));
    if (QFile::exists(file)) return file;
    // Made under another name and renamed when complete: a stopped run leaves no half file behind.
    const QString partial = file + QStringLiteral(".partial");
    generate(partial, rows);
    if (!QFile::rename(partial, file)) throw std::runtime_error("the generated data file could not be kept");
    return file;
}

void copyTrackingDatabase(int rows, const QString& file) {
    QFile::remove(file);
    if (!QFile::copy(trackingDatabase(rows), file)) throw std::runtime_error("the data file could not be copied");
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace bench
