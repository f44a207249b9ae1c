#pragma once

#include <QString>

#include <memory>
#include <optional>

class QPrinter;

namespace ReportPrinter {

struct Prepared {
    std::unique_ptr<QPrinter> printer;
    // What the shipped set-up asks for that the system lacks, to be told before the dialog opens.
    std::optional<QString> notice;
};

// A printer made ready for the printer dialog: high resolution, the report placed from the
// paper's edges, and the shipped printer set-up applied. Throws IOException naming a
// setting of the set-up file it does not know.
Prepared prepare();

}  // namespace ReportPrinter
