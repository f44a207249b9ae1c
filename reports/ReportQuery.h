#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <optional>

// What the report, print and export commands select: the readings of a period,
// optionally of one activity and measurement type, in DateTime order.
struct ReportFilter {
    QString activity;     // taken as typed
    QString measureType;  // taken as typed
};

struct ReportSelection {
    int daysIndex = 0;  // the period radio group's index: 30, 60, 90, 365, 730 days, then "All"
    std::optional<ReportFilter> filter;
};

// A statement with its bound values: the filter texts are always bound, never pasted.
struct ReportQuery {
    QString sql;
    QVariantList values;
};

namespace ReportPeriod {

constexpr int AllIndex = 5;

// How many calendar days the period reaches back; nothing for "All".
std::optional<int> daysBack(int daysIndex);
// "yyyy-MM-dd" in ASCII digits whatever the locale.
QString dateText(const QDate& date);

}  // namespace ReportPeriod

// The query of a selection pressed at `now` (local time, read once per press).
// A period runs from the first second of its start day through the last moment of today.
ReportQuery buildReportQuery(const ReportSelection& selection, const QDateTime& now);
