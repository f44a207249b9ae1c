#pragma once

#include <functional>

class QPrinter;

// Pages printed on a printer the user has confirmed in the printer dialog. Qt's own print
// support hands its spool file to the queue when painting ends, also when a write to it failed,
// and tells of no failure: so the pages go to a spool file of our own in the temporary folder,
// which goes to the printer's queue only once it is read back whole. A printer the user turned
// into a file in the dialog gets the pages as Qt writes them.
namespace SpooledPrint {

// `drawPages` paints on `printer` from beginning to end and answers how many pages it drew.
// Throws IOException that names what failed and why and says that nothing was printed, or
// what `drawPages` throws otherwise; the spool file is then gone.
void print(QPrinter& printer, const std::function<int()>& drawPages);

}  // namespace SpooledPrint
