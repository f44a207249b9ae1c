#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <ostream>

// A written workbook as a reader finds it: the sheets, the stored column widths and every
// cell with its text and look. Read two independent ways: straight from the XML parts in
// the zip (unzip), with the codes of control characters decoded as spreadsheet programs do,
// and through openpyxl (Debian's python3-openpyxl), which leaves such codes as they stand.
struct WorkbookContent {
    struct Cell {
        QString ref;     // "A1"
        QString text;    // empty for a cell with a format and no value
        bool isText;     // holds a text value, not a number or nothing
        bool bold;
        QString border;  // the line on all four sides ("thin", "thick"), "" for none, "mixed" otherwise
        bool operator==(const Cell&) const = default;
    };

    bool readable = false;
    QString problem;  // why it was not readable
    QStringList sheets;
    QMap<QString, double> widths;  // column letter -> stored width
    QList<Cell> cells;             // in the order of the file: row by row, left to right

    // The texts of the cells of one row ("1" is the first), keyed by column letter.
    QMap<QString, QString> row(int number) const;
    int rowCount() const;
};

WorkbookContent readWorkbookXml(const QString& file);
WorkbookContent readWorkbookWithOpenpyxl(const QString& file);

void PrintTo(const WorkbookContent::Cell& cell, std::ostream* out);
