#pragma once

#include <QString>

// Waits until the test queue has written a whole job to `path` (the file ends with the PDF's
// end mark). Woken by the file system's change notices on the file and its folder, not by a
// clock; false when the job is not whole after `failAfterMs`, a bound for a failing test only.
bool waitForPrintedFile(const QString& path, int failAfterMs = 60000);
