/*
 * Holds the fixed text lists for the entry form, the filters and the report periods. Every call
 * builds and returns a new list, so a caller may change its copy freely.
 */
#include "windows/main/TrackingValueLists.h"

namespace TrackingValueLists {

// Alphabetical, like the activities.
QStringList MeasurementTypes() {
    return {"Calories Burned",   "Distance Feet",  "Distance Kilometers",  "Distance Meters", "Distance Miles",
            "Duration Hours",    "Duration Minutes", "Duration Seconds",   "Flights of Stairs", "Holes Played",
            "Laps",              "Power Output (Watts)", "Repetitions",    "Rounds",          "Sets",
            "Stair Steps",       "Steps",          "Stroke Count"};
}

// Nine rows of five plus Zumba make the 46 entries.
QStringList Activities() {
    return {"Aerobics",      "Badminton",       "Basketball",   "Biking",            "Boxing",
            "Calisthenics",  "Canoeing",        "Climbing",     "CrossFit",          "Dancing",
            "Fencing",       "Football (Soccer)", "Frisbee",    "Frisby Golf",       "Golf",
            "Gymnastics",    "Hiking",          "Ice Skating",  "Jogging",           "Jump Rope",
            "Kayaking",      "Martial Arts",    "Pilates",      "Racquetball",       "Rock Climbing",
            "Roller Skating", "Rowing",         "Running",      "Skateboarding",     "Skiing",
            "Snowboarding",  "Softball",        "Squash",       "Stair Climbing",    "Strength Training",
            "Surfing",       "Swimming",        "Table Tennis", "Tennis",            "Track and Field",
            "Volleyball",    "Walking",         "Weightlifting", "Wrestling",        "Yoga",
            "Zumba"};
}

// Ordered from weakest to strongest, not alphabetically.
QStringList Intensities() { return {"Low", "Moderate", "High", "Very High"}; }

// Shortest to longest with All last; sorted as text, "1 Year" would come before "30 Days".
QStringList ReportPeriods() { return {"30 Days", "60 Days", "90 Days", "1 Year", "2 Years", "All"}; }

}  // namespace TrackingValueLists
