#pragma once

#include <functional>

class QPrinter;

// Pages printed on a printer the user has confirmed in the printer dialog. Qt's own print
// support hands its spool file to the queue when painting ends, also when a write to it failed,
// and tells of no failure: so the pages go to a spool file of our own in the temporary folder,
// which goes to the printer's queue only once it is read back whole. A printer the user turned
// into a file in the dialog writes the PDF a report to PDF writes: to a part file beside the
// chosen file, which takes its place once read back whole.
namespace SpooledPrint {

// `drawPages` paints on `printer` from beginning to end and answers how many pages it drew.
// Throws IOException that names what failed and why and says that nothing was printed, or
// what `drawPages` throws otherwise; the spool file is then gone, and a file printed to is
// as it was. The caller has refused the data file as the file printed to.
void print(QPrinter& printer, const std::function<int()>& drawPages);

}  // namespace SpooledPrint
