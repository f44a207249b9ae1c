/*
 * Sets TMPDIR to a folder for as long as the object lives, then puts back the earlier value, or
 * removes the variable if it was unset before.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <optional>

// The system's temporary folder ($TMPDIR) for the time of a test.
class TemporaryFolderSetTo {
public:
    explicit TemporaryFolderSetTo(const QString& folder) {
        // A variable that is set but empty is remembered, so it is restored as empty rather than
        // removed.
        if (qEnvironmentVariableIsSet("TMPDIR")) old_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderSetTo() { old_ ? qputenv("TMPDIR", *old_) : qunsetenv("TMPDIR"); }
    TemporaryFolderSetTo(const TemporaryFolderSetTo&) = delete;
    TemporaryFolderSetTo& operator=(const TemporaryFolderSetTo&) = delete;

private:
    // Has no value when TMPDIR was unset before construction.
    std::optional<QByteArray> old_;
};
