#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

// The failures the program reports to the user. Each carries the text that a
// message box shows after "Error: " or a fixed sentence.
class VantrelException : public std::runtime_error {
public:
    explicit VantrelException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

// A database engine refused an operation; ErrorNumber is the engine's own code.
class DatabaseException : public VantrelException {
public:
    DatabaseException(int errorNumber, const QString& message)
        : VantrelException(message), errorNumber_(errorNumber) {}
    int ErrorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

// The database file itself stands in the way of an operation. The message names the file and
// says what is wrong with it; a `note` may follow: what the caller kept, for one.
class DatabaseFileFault : public DatabaseException {
public:
    const QString& file() const { return file_; }

protected:
    // `what` holds "%1" where the file's path goes.
    DatabaseFileFault(int errorNumber, const QString& file, const QString& what, const QString& note);

private:
    QString file_;
};

// The database file is not at its path: deleted or moved away, perhaps while it was in use.
// Nothing is read from or written to a file that is gone.
class DatabaseFileGone : public DatabaseFileFault {
public:
    DatabaseFileGone(int errorNumber, const QString& file, const QString& note = QString());
};

// The database file is there, but a write cannot get through for now: another program is
// writing it, its disk is full, or it or its folder cannot be written.
class DatabaseFileBlocked : public DatabaseFileFault {
public:
    enum class Cause { InUse, DiskFull, ReadOnly };
    DatabaseFileBlocked(int errorNumber, Cause cause, const QString& file, const QString& note = QString());
    Cause cause() const { return cause_; }

private:
    Cause cause_;
};

// The database file is there but does not read as a database: damaged, or another file (a
// report printed over it, say) took its place. The message names the file and the engine's cause,
// then what the program tells its user to do about such a file (setAdvice).
class DatabaseFileUnreadable : public DatabaseFileFault {
public:
    DatabaseFileUnreadable(int errorNumber, const QString& file, const QString& cause);
    // The engine's own words, without the file or the advice.
    const QString& cause() const { return cause_; }
    // The program's own words of what its user can do about such a file, which every such failure
    // made from now on ends with, on any thread: only the program knows how its backups are put
    // back. None until it sets them.
    static void setAdvice(const QString& advice);

private:
    QString cause_;
};

// The connection to a database server broke: the session was ended from elsewhere, the server
// restarted, or it cannot be reached again. The message names the server and says so, with the
// server's or client's own words; a `note` may follow: what the caller kept, for one. Whatever the
// session held went with it (its transaction, rolled back by the server); the database opens a new
// connection, with the same settings, for its next statement.
class ServerConnectionLost : public DatabaseException {
public:
    ServerConnectionLost(int errorNumber, const QString& server, const QString& cause, const QString& note = QString());
    const QString& server() const { return server_; }
    // The server's or client's own words.
    const QString& cause() const { return cause_; }

protected:
    // `what` holds "%1" for the server and "%2" for the cause.
    ServerConnectionLost(int errorNumber, const QString& server, const QString& cause, const QString& what,
                         const QString& note);

private:
    QString server_;
    QString cause_;
};

// The connection broke while a commit was under way: the server may have carried the transaction
// out or not, and nobody can tell until it is asked again. Nothing sends the transaction again.
class CommitOutcomeUnknown : public ServerConnectionLost {
public:
    CommitOutcomeUnknown(int errorNumber, const QString& server, const QString& cause, const QString& note = QString());
};

// A file or folder could not be read, written, created or copied.
class IOException : public VantrelException {
public:
    using VantrelException::VantrelException;
};

// An object that an operation needs is missing; thrown explicitly, never a null dereference.
class NilObjectException : public VantrelException {
public:
    explicit NilObjectException(const QString& what = QStringLiteral("An object is missing."))
        : VantrelException(what) {}
};

// An index lies outside a list, a segment set or a result.
class OutOfBoundsException : public VantrelException {
public:
    explicit OutOfBoundsException(const QString& what = QStringLiteral("An index is out of bounds."))
        : VantrelException(what) {}
};

// The message of a failure of any type: ours, the standard library's, or one of no known type.
QString failureMessage(const std::exception_ptr& failure);
