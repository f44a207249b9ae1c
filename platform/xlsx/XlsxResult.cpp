#include "platform/xlsx/XlsxResult.h"

#include "platform/Exceptions.h"

#include <cerrno>

namespace XlsxResult {

namespace {

// The library names its failures to make or pack the file by its zip library's codes; the
// system's reason, where it left one, says the same in the user's words.
QString reasonOf(lxw_error result) {
    const bool fileFailure = result >= LXW_ERROR_CREATING_XLSX_FILE && result <= LXW_ERROR_ZIP_CLOSE;
    if (!fileFailure) return QString::fromUtf8(lxw_strerror(result));
    if (errno != 0) return qt_error_string(errno) + QLatin1Char('.');
    return QStringLiteral("the file could not be written.");
}

}  // namespace

void fail(const QString& doing, const QString& reason) { throw IOException(doing + QStringLiteral(": ") + reason); }

void check(lxw_error result, const QString& doing) {
    if (result != LXW_NO_ERROR) fail(doing, reasonOf(result));
}

}  // namespace XlsxResult
