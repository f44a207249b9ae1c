// A writer through ReplacingFile in a process of its own, as the report, export and backup
// commands write, for tests that kill it mid-write or write beside it:
//   replacing_file_writer <target> hold     makes the file, writes into it, prints its path on
//                                           a line and keeps it until its input ends
//   replacing_file_writer <target> commit   writes the file and puts it in the target's place
#include "platform/Exceptions.h"
#include "platform/ReplacingFile.h"

#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "hold") != 0 && std::strcmp(argv[2], "commit") != 0)) {
        std::fprintf(stderr, "usage: %s <target> hold|commit\n", argv[0]);
        return 2;
    }
    try {
        ReplacingFile file(QFile::decodeName(argv[1]));
        QFile written(file.path());
        if (!written.open(QIODevice::WriteOnly) || written.write("written") != 7 || !written.flush()) return 1;
        if (std::strcmp(argv[2], "commit") == 0) file.commit();
        std::printf("%s\n", QFile::encodeName(file.path()).constData());
        std::fflush(stdout);
        if (std::strcmp(argv[2], "hold") == 0)
            while (std::getchar() != EOF) {
            }
    } catch (const VantrelException& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
