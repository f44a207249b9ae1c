#pragma once

#include <QString>
#include <cstdio>
#include <sys/types.h>

// The temporary file a sheet streams its rows to, taken over from libxlsxwriter. The library
// deletes the file from its folder at once and closes it only when it packs the sheet: a
// workbook dropped unclosed, or whose closing failed before the packing, kept it open and its
// room taken until the program ended. This stream is closed by the library when it packs the
// sheet, else by this object when it goes.
class SheetRowsFile {
public:
    // Takes over the library's open file `libraryFile` and closes it. Throws IOException when
    // the file cannot be taken over; `libraryFile` is then as it was.
    explicit SheetRowsFile(FILE* libraryFile);
    ~SheetRowsFile();
    SheetRowsFile(const SheetRowsFile&) = delete;
    SheetRowsFile& operator=(const SheetRowsFile&) = delete;

    // The stream that takes the library's file's place; nullptr once it is closed.
    FILE* stream() const { return stream_; }
    // The system's cause of the first write that failed, 0 while none did: the library
    // checks none of its writes.
    int failure() const { return failure_; }
    // The folder the rows went to: the library tries further ones when it cannot make its
    // file in the first one. The temporary folder when the system does not tell.
    QString folder() const;

private:
    static ssize_t read(void* cookie, char* buffer, size_t size);
    static ssize_t write(void* cookie, const char* buffer, size_t size);
    static int seek(void* cookie, off64_t* offset, int whence);
    static int close(void* cookie);

    int descriptor_;
    FILE* stream_ = nullptr;
    int failure_ = 0;
};
