/*
 * Compares two paths with std::filesystem::equivalent; its error_code overload makes a missing
 * path give false instead of throwing.
 */
#include "platform/FileIdentity.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace FileIdentity {

bool same(const QString& path, const QString& other) {
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                       std::filesystem::path(QFile::encodeName(other).toStdString()), error) &&
           !error;
}

}  // namespace FileIdentity
