#pragma once

class ReportEngine;
class RowSet;

// What the PDF and print commands do with the rows their query selected.
namespace ReportCommands {

// Asks where to save the PDF report, writes it there whole and opens it in the desktop's
// PDF viewer. A cancelled dialog does nothing; a failure to write is an exception and
// leaves no file; a viewer that cannot be started is reported and the file kept.
void writePdf(ReportEngine& report, RowSet& rows);

// Applies the shipped printer set-up, shows the printer dialog and prints the report on
// the chosen printer. A cancelled dialog prints nothing.
void print(ReportEngine& report, RowSet& rows);

}  // namespace ReportCommands
