#include "platform/Exceptions.h"

#include <QDir>

DatabaseFileFault::DatabaseFileFault(int errorNumber, const QString& file, const QString& what, const QString& note)
    : DatabaseException(errorNumber,
                        what.arg(QDir::toNativeSeparators(file)) + (note.isEmpty() ? QString() : QLatin1Char(' ') + note)),
      file_(file) {}

DatabaseFileGone::DatabaseFileGone(int errorNumber, const QString& file, const QString& note)
    : DatabaseFileFault(errorNumber, file, QStringLiteral("The data file %1 is gone: it was deleted or moved away."),
                        note) {}

namespace {

QString blockedBecause(DatabaseFileBlocked::Cause cause) {
    switch (cause) {
    case DatabaseFileBlocked::Cause::InUse:
        return QStringLiteral("The data file %1 is in use: another program is writing it.");
    case DatabaseFileBlocked::Cause::DiskFull:
        return QStringLiteral("The data file %1 cannot be written: its disk is full.");
    case DatabaseFileBlocked::Cause::ReadOnly:
        break;
    }
    return QStringLiteral("The data file %1 cannot be written: it or its folder is read-only.");
}

}  // namespace

DatabaseFileBlocked::DatabaseFileBlocked(int errorNumber, Cause cause, const QString& file, const QString& note)
    : DatabaseFileFault(errorNumber, file, blockedBecause(cause), note), cause_(cause) {}

DatabaseFileUnreadable::DatabaseFileUnreadable(int errorNumber, const QString& file, const QString& cause)
    : DatabaseFileFault(errorNumber, file,
                        QStringLiteral("The data file %1 cannot be read as a database: ") + cause +
                            QStringLiteral(". ") + restoreAdvice(),
                        QString()),
      cause_(cause) {}

QString DatabaseFileUnreadable::restoreAdvice() {
    return QStringLiteral("If you have a backup, quit Vantrel, copy the backup over this file and start Vantrel "
                          "again; \"Restore Data\" shows the path and copies it. Without a backup, move this file "
                          "elsewhere: Vantrel then starts with an empty data file.");
}

QString failureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const VantrelException& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("An unexpected failure stopped the last action.");
    }
}
