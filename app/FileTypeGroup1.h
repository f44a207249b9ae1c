#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A kind of file the save dialogs offer.
struct FileType {
    QString Name;
    QString Extensions;
    // Kept with every file type; the dialogs read only the name and the extensions.
    QString MacType;
    QString MacCreator;
    QString MIMEType;
    QString ConformsTo;
    QString UTI;
    bool Imported = false;

    // The text form of a file type is its name.
    operator QString() const { return Name; }
    // The filter a Qt file dialog takes, e.g. "SQLite (*.sqlite)".
    QString NameFilter() const;
};

// The three file types of the program: backups, workbook exports and PDF reports.
namespace FileTypeGroup1 {

void Initialize();
// Each is nullptr until Initialize has run.
const FileType* SQLite();
const FileType* Excel();
const FileType* MyPDF();
const std::vector<const FileType*>& AllFileTypes();

}  // namespace FileTypeGroup1
