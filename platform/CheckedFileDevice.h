#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// A file written through Qt's device interface with every write checked. The first failed
// write keeps its cause and refuses all later ones; finish() writes out the buffer, closes
// the file and reports that cause. Qt's own file forgets a failed write at the next one and
// may name no cause at all, which would let a file with a hole pass as written.
class CheckedFileDevice : public QIODevice {
public:
    enum class Start { Empty, AtEnd };

    // Opens the existing file `path`, emptied or to be appended to. Throws IOException
    // whose message is the cause alone, in plain words.
    CheckedFileDevice(const QString& path, Start start);
    ~CheckedFileDevice() override;
    CheckedFileDevice(const CheckedFileDevice&) = delete;
    CheckedFileDevice& operator=(const CheckedFileDevice&) = delete;

    bool isSequential() const override { return true; }
    bool failed() const { return error_ != 0; }
    // Throws IOException whose message is the cause of the first failure, when one failed.
    void finish();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    void writeOut(const char* data, qint64 length);
    [[noreturn]] void throwCause() const;

    int fd_ = -1;
    QByteArray buffer_;
    int error_ = 0;
};
