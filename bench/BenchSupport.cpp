/*
 * Timing, median and memory helpers for the benchmarks, and the two printers of their result
 * lines. Targets and figures share a 62-wide name column, so their lines line up under one
 * another.
 */
#include "bench/BenchSupport.h"

#include <QFile>

#include <QElapsedTimer>
#include <QLocale>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>
#include <time.h>

namespace bench {

double secondsOf(const std::function<void()>& run) {
    QElapsedTimer clock;
    clock.start();
    run();
    return clock.nsecsElapsed() / 1e9;
}

double median(std::vector<double> values) {
    if (values.empty()) throw std::runtime_error("no runs to take the median of");
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // Sorting a copy; an odd count takes the middle value, an even count the mean of the two
    // middle ones: {3,1,2} gives 2, {4,1,3,2} gives (2+3)/2 = 2.5. No values throws.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString medianAndRange(const std::vector<double>& values, int decimals) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("%1 (%2–%3)").arg(median(values), 0, 'f', decimals).arg(*low, 0, 'f', decimals).arg(*high, 0, 'f', decimals);
}

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500,000,000 ns give 2500 ms.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

namespace {

// A figure of /proc/self/status given in kB, such as "VmHWM:", in bytes.
long long statusBytes(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    // An unreadable status file, or a field not found below, reads as 0 bytes.
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

}  // namespace

long long peakResidentBytes() {
    // VmHWM, not getrusage: Linux carries ru_maxrss over an exec, so a child started by a
    // large benchmark would report its parent's peak.
    return statusBytes("VmHWM:");
}

long long residentBytes() { return statusBytes("VmRSS:"); }

// The English locale adds thousands separators.
QString readingsText(int readings) { return QLocale(QLocale::English).toString(readings); }

void printTarget(const QString& what, int readings, double value, double bound, const QString& unit,
                 const QString& beside) {
    // Two decimals, then the unit: 12.3456 with "ms" gives "12.35 ms".
    const QString figure = QString::number(value, 'f', 2) + QLatin1Char(' ') + unit;
    const QString limit = QStringLiteral("<= ") + QString::number(bound, 'f', 2) + QLatin1Char(' ') + unit;
    // Each field is padded to a fixed width, so the lines of several targets stand in columns.
    QTextStream(stdout) << QStringLiteral("target | %1 | %2 | %3 | %4 | %5 | %6")
                               .arg(what.leftJustified(62), readingsText(readings).rightJustified(9),
                                    figure.rightJustified(10), beside.leftJustified(24), limit.leftJustified(13),
                                    value <= bound ? QStringLiteral("PASS") : QStringLiteral("MISS"))
                        << Qt::endl;
}

void printFigure(const QString& what, const QString& text) {
    QTextStream(stdout) << QStringLiteral("        %1 %2").arg(what.leftJustified(62), text) << Qt::endl;
}

}  // namespace bench
