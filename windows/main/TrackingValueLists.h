#pragma once

#include <QStringList>

// The fixed choices of the main window's entry form, filters and report periods.
namespace TrackingValueLists {

QStringList MeasurementTypes();  // 18, "Calories Burned" to "Stroke Count"
QStringList Activities();        // 46, alphabetical
QStringList Intensities();       // "Low" to "Very High"
QStringList ReportPeriods();     // "30 Days" to "All"

}  // namespace TrackingValueLists
