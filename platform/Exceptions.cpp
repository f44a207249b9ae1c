/*
 * Builds the texts of the program's failures: each constructor fills a sentence template with the
 * file or server and appends an optional note. DatabaseFileUnreadable ends with advice kept in a
 * mutex-guarded static, so it can be set on one thread and read on another. failureMessage turns
 * any captured exception into text.
 */
#include "platform/Exceptions.h"

#include <QDir>
#include <QMutex>

// Example: file "a/b.db" with note "Kept." puts the path, in native separators, in place of %1 and
// then adds " Kept."; an empty note adds no space.
DatabaseFileFault::DatabaseFileFault(int errorNumber, const QString& file, const QString& what, const QString& note)
    : DatabaseException(errorNumber,
                        what.arg(QDir::toNativeSeparators(file)) + (note.isEmpty() ? QString() : QLatin1Char(' ') + note)),
      file_(file) {}

DatabaseFileGone::DatabaseFileGone(int errorNumber, const QString& file, const QString& note)
    : DatabaseFileFault(errorNumber, file, QStringLiteral("The data file %1 is gone: it was deleted or moved away."),
                        note) {}

namespace {

QString withNote(const QString& text, const QString& note) {
    return note.isEmpty() ? text : text + QLatin1Char(' ') + note;
}

}  // namespace

// Delegates to the protected constructor with the plain lost-connection template: server fills %1
// and cause fills %2.
ServerConnectionLost::ServerConnectionLost(int errorNumber, const QString& server, const QString& cause,
                                           const QString& note)
    : ServerConnectionLost(errorNumber, server, cause,
                           QStringLiteral("The connection to the server %1 was lost (%2)."), note) {}

ServerConnectionLost::ServerConnectionLost(int errorNumber, const QString& server, const QString& cause,
                                           const QString& what, const QString& note)
    : DatabaseException(errorNumber, withNote(what.arg(server, cause), note)), server_(server), cause_(cause) {}

CommitOutcomeUnknown::CommitOutcomeUnknown(int errorNumber, const QString& server, const QString& cause,
                                           const QString& note)
    : ServerConnectionLost(errorNumber, server, cause,
                           QStringLiteral("The connection to the server %1 was lost while a write was being "
                                          "committed (%2), so whether it was stored is not known."),
                           note) {}

namespace {

// ReadOnly breaks out to the final return, which also covers any value outside the listed cases.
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

namespace {

// The advice of DatabaseFileUnreadable, set on the window's thread and read where a failure is made.
struct UnreadableAdvice {
    QMutex lock;
    QString text;
};

// A function-local static, built on first use; its mutex guards the text against a setter on
// another thread.
UnreadableAdvice& unreadableAdvice() {
    static UnreadableAdvice advice;
    return advice;
}

QString currentUnreadableAdvice() {
    UnreadableAdvice& advice = unreadableAdvice();
    const QMutexLocker locked(&advice.lock);
    return advice.text;
}

}  // namespace

// The advice is read here at construction, so a later setAdvice leaves failures already made
// unchanged.
DatabaseFileUnreadable::DatabaseFileUnreadable(int errorNumber, const QString& file, const QString& cause)
    : DatabaseFileFault(errorNumber, file,
                        QStringLiteral("The data file %1 cannot be read as a database: ") + cause + QLatin1Char('.'),
                        currentUnreadableAdvice()),
      cause_(cause) {}

void DatabaseFileUnreadable::setAdvice(const QString& text) {
    UnreadableAdvice& advice = unreadableAdvice();
    const QMutexLocker locked(&advice.lock);
    advice.text = text;
}

// Handlers are tried in order, so VantrelException, itself a std::exception, is caught before the
// general case; a type of no known kind gets a fixed sentence.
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
