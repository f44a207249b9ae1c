#pragma once

#include "reports/ReportDatabase.h"
#include "reports/ReportQuery.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

class QPrinter;
class ReportFitness;
class RowSet;

// Everything a report, print or export command needs from the window that starts it,
// read once on the user-interface thread.
struct ReportRequest {
    ReportSelection selection;
    QDateTime now;     // the press's today: the period ends on it and the report prints its date
    QString userName;  // in the report's header, or beside the workbook's header
    QString dataFile;
};

// The work of one press of the six report, print and export commands: its own read-only
// connection, the query's readings, and the report, PDF file, print job or workbook made
// from them. It shows nothing, asks nothing and reads no clock, so each step may run off
// the user-interface thread; the steps run one after another, never at the same time.
// The connection closes when the frame goes.
class ReportFrame {
public:
    explicit ReportFrame(ReportRequest request);
    ReportFrame(const ReportFrame&) = delete;
    ReportFrame& operator=(const ReportFrame&) = delete;

    // The report and print commands' first step: connect and run the query. Nothing when the
    // readings are selected; otherwise the message the command stops with: that the data file
    // is gone when it is missing (nothing is connected), or the database error of the connection
    // or the query.
    std::optional<QString> selectReadings();

    // The report over the selected readings as a whole PDF file at `target`. Throws
    // IOException (or the report's own failure) naming the reason; the target is then as it was.
    void writePdf(const QString& target);

    // The report over the selected readings on `printer`, which the user has confirmed. Throws
    // IOException (or the report's own failure) naming the reason; nothing is then printed.
    void print(QPrinter& printer);

    // The export commands' work once the target is chosen: connect, start the workbook with its
    // header row, run the query, write the readings and put the file in the target's place.
    // Nothing when written; that the data file is gone, or "Could not connect to database", when
    // it cannot be connected (nothing is written). Every other failure is an exception, and the
    // target is as it was. Each failure's message ends by saying so when a workbook was there.
    std::optional<QString> exportWorkbook(const QString& target);

private:
    // The report of this press: the user's name and today's date.
    void giveValues(ReportFitness& report) const;
    RowSet& selectedRows() const;

    ReportRequest request_;
    ReportQuery query_;
    ReportDatabase database_;
    std::unique_ptr<RowSet> rows_;  // selectReadings' rows; after the connection, so it goes first
};
