#pragma once

#include <QString>

// A new file made beside a target that takes the target's place in one rename when it is
// committed, and is removed otherwise. A failed write thus never leaves a half-written
// file under the target's name, and an old target stays as it was until the new one is
// complete. The file gets the permissions of any new file of the user. It is held open
// until it is gone, so that a later write into the folder, which removes what writers
// killed mid-write have left there (PartFiles), knows it is still being written.
class ReplacingFile {
public:
    // Removes the leftovers of killed writers from the target's folder, then creates the
    // empty file there. Throws IOException, whose message names
    // the file as `what` ("The backup file cannot be created in <folder>: <reason>."), or is
    // `creationFailure` with %1 the folder and %2 the reason, when that is given.
    explicit ReplacingFile(const QString& target, const QString& what = QStringLiteral("file"),
                           const QString& creationFailure = QString());
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    QString path() const { return path_; }
    QString target() const { return target_; }
    // Appends `bytes` to the file, every byte checked: for a small file written in one go.
    // Throws IOException naming the target and the cause.
    void write(const QByteArray& bytes);
    // Puts the file's bytes on the disk; may run on another thread while nothing else uses
    // the file. Throws IOException.
    void sync();
    // Renames the file over the target, synced first unless sync() has done it. Throws
    // IOException and then removes the file.
    void commit();

private:
    QString target_;
    QString what_;
    QString path_;
    int fd_ = -1;  // the file, open and held while it is being written
    bool synced_ = false;
    bool committed_ = false;
};
