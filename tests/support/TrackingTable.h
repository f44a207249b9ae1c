#pragma once

#include <QString>

// The readings table as the template database has it, for tests that make a data file of their own.
inline constexpr const char* kCreateTrackingTable =
    "CREATE TABLE Tracking (ID INTEGER PRIMARY KEY, DateTime TEXT, Amount REAL, MeasureType TEXT, "
    "Activity TEXT, Intensity TEXT, Comment TEXT);";

// Makes `file` a data file with the readings table and what the SQL `inserts` put in it, in
// one transaction; the test fails with SQLite's message when they cannot be run.
void writeTrackingFile(const QString& file, const QString& inserts);
