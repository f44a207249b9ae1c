#pragma once

#include <memory>

class QPrinter;

namespace ReportPrinter {

// A printer made ready for the printer dialog: high resolution, the report placed from the
// paper's edges, and the shipped printer set-up applied. Throws IOException naming a
// setting of the set-up file it does not know.
std::unique_ptr<QPrinter> prepare();

}  // namespace ReportPrinter
