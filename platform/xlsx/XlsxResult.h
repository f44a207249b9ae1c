#pragma once

#include <QString>
#include <xlsxwriter.h>

// libxlsxwriter answers with error codes and null handles; the workbook classes turn
// every failed answer into an IOException that says what was being done and why it failed.
namespace XlsxResult {

[[noreturn]] void fail(const QString& doing, const QString& reason);

// Throws IOException "<doing>: <the library's reason>" unless `result` is LXW_NO_ERROR.
void check(lxw_error result, const QString& doing);

// The handle, or an IOException "<doing>: <reason>" when the library gave none.
template <typename Handle>
Handle* require(Handle* handle, const QString& doing, const QString& reason) {
    if (!handle) fail(doing, reason);
    return handle;
}

}  // namespace XlsxResult
