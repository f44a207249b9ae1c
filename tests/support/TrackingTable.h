#pragma once

// The readings table as the template database has it, for tests that make a data file of their own.
inline constexpr const char* kCreateTrackingTable =
    "CREATE TABLE Tracking (ID INTEGER PRIMARY KEY, DateTime TEXT, Amount REAL, MeasureType TEXT, "
    "Activity TEXT, Intensity TEXT, Comment TEXT);";
