#include "reports/ReportQuery.h"

#include "platform/db/SelectAll.h"
#include "platform/Exceptions.h"

namespace ReportPeriod {

std::optional<int> daysBack(int daysIndex) {
    static constexpr int days[] = {30, 60, 90, 365, 730};
    if (daysIndex == AllIndex) return std::nullopt;
    if (daysIndex < 0 || daysIndex > AllIndex) throw OutOfBoundsException(QStringLiteral("There is no period %1.").arg(daysIndex));
    return days[daysIndex];
}

QString dateText(const QDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace ReportPeriod

ReportQuery buildReportQuery(const ReportSelection& selection, const QDateTime& now) {
    QStringList conditions;
    ReportQuery query;
    if (selection.filter) {
        conditions << QStringLiteral("Activity = ?") << QStringLiteral("MeasureType = ?");
        query.values << selection.filter->activity << selection.filter->measureType;
    }
    if (const std::optional<int> days = ReportPeriod::daysBack(selection.daysIndex)) {
        // DateTime holds "yyyy-MM-dd hh:mm:ss" text. The upper bound is the start of tomorrow, so every
        // reading of today is inside, however late and however many fractions of a second it carries.
        const QDate today = now.date();
        conditions << QStringLiteral("DateTime >= ? AND DateTime < ?");
        query.values << ReportPeriod::dateText(today.addDays(-*days)) + QStringLiteral(" 00:00")
                     << ReportPeriod::dateText(today.addDays(1));
    }
    query.sql = selectAllFrom(QStringLiteral("Tracking"));
    if (!conditions.isEmpty()) query.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    query.sql += QStringLiteral(" ORDER BY DateTime");
    return query;
}
