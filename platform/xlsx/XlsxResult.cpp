/*
 * Turns libxlsxwriter's failed results into an IOException whose message is what was being done, a
 * colon and the reason.
 */
#include "platform/xlsx/XlsxResult.h"

#include "platform/Exceptions.h"

namespace XlsxResult {

void fail(const QString& doing, const QString& reason) { throw IOException(doing + QStringLiteral(": ") + reason); }

void check(lxw_error result, const QString& doing) {
    if (result != LXW_NO_ERROR) fail(doing, QString::fromUtf8(lxw_strerror(result)));
}

}  // namespace XlsxResult
