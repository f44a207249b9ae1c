/*
 * Reads a written xlsx workbook into WorkbookContent in two independent ways so that tests can
 * compare them. readWorkbookXml extracts workbook.xml, styles.xml and sheet1.xml with unzip and
 * walks them with QXmlStreamReader. It maps each cell's style index through cellLooks to bold and
 * border, and decodes _xHHHH_ codes in text. readWorkbookWithOpenpyxl runs a Python script that
 * prints the same fields as JSON. On failure either reader returns with readable false and problem
 * set.
 */
#include "tests/support/WorkbookReadBack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// For example, "AB12" gives "AB".
QString letters(const QString& ref) { return QString(ref).remove(QRegularExpression("[0-9]")); }
// For example, "AB12" gives 12. Only capital letters are removed.
int rowNumber(const QString& ref) { return QString(ref).remove(QRegularExpression("[A-Z]")).toInt(); }

// "A" for 1, "B" for 2, ... (the export uses columns A to H).
QString columnLetter(int number) { return QString(QChar('A' + number - 1)); }

// A text as the format stores it decoded, as spreadsheet programs read it: "_xHHHH_" is the
// character of that UTF-16 code, so "_x0000_" is a NUL and "_x005F_" the "_" of a "_x" that
// the text itself holds.
QString decodedText(const QString& stored) {
    static const QRegularExpression code("_x([0-9A-Fa-f]{4})_");
    QString text;
    qsizetype from = 0;
    // The text between matches is copied unchanged. For example, "a_x0041_b" becomes "aAb".
    for (QRegularExpressionMatchIterator it = code.globalMatch(stored); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        text += stored.mid(from, match.capturedStart() - from);
        // The four hex digits are read in base 16 as a single UTF-16 code unit.
        text += QChar(char16_t(match.captured(1).toUShort(nullptr, 16)));
        from = match.capturedEnd();
    }
    return text + stored.mid(from);
}

// unzip -p prints the named part to standard output. Each failing call overwrites problem, so the
// caller sees the message of the last part that failed.
QByteArray unzipPart(const QString& file, const QString& part, QString* problem) {
    QProcess unzip;
    unzip.start("unzip", {"-p", file, part});
    // A timeout of one minute, or a nonzero exit such as a missing part, counts as failure.
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0) {
        *problem = "unzip " + part + ": " + QString::fromUtf8(unzip.readAllStandardError());
        return {};
    }
    return unzip.readAllStandardOutput();
}

struct Look {
    // A cell whose style index matches no format gets these defaults: not bold, and "" for the
    // border.
    bool bold = false;
    QString border;
};

// For example, thin on all four sides gives "thin", while thin, thin, thin and "" give "mixed".
QString allSides(const QStringList& sides) {
    for (const QString& side : sides)
        if (side != sides.first()) return "mixed";
    return sides.first();
}

// The cell formats of styles.xml, by index: bold from the font, the line of the border.
QList<Look> cellLooks(const QByteArray& styles) {
    QList<bool> boldFonts;
    QList<QString> borders;
    QList<Look> looks;
    QXmlStreamReader xml(styles);
    QString section;
    QStringList sides;
    // A single pass in which section holds the latest fonts, borders, cellXfs or cellStyleXfs
    // element. As a result, formats inside cellStyleXfs are skipped and the looks list follows the
    // cellXfs indices that cells refer to.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Each border is added when it closes, after its sides have been gathered, so the borders
        // index follows document order.
        if (token == QXmlStreamReader::EndElement && xml.name() == u"border" && section == "borders")
            borders << allSides(sides);
        if (token != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        if (name == u"fonts" || name == u"borders" || name == u"cellXfs" || name == u"cellStyleXfs") {
            section = name.toString();
        } else if (name == u"font" && section == "fonts") {
            boldFonts << false;
        } else if (name == u"b" && section == "fonts") {
            // A bare <b/> counts as bold; only val="0" turns bold off.
            boldFonts.last() = xml.attributes().value("val") != u"0";
        } else if (name == u"border" && section == "borders") {
            sides.clear();
        } else if ((name == u"left" || name == u"right" || name == u"top" || name == u"bottom") && section == "borders") {
            sides << xml.attributes().value("style").toString();
        } else if (name == u"xf" && section == "cellXfs") {
            const auto a = xml.attributes();
            // An out-of-range fontId or borderId gives false or "" through value().
            looks << Look{boldFonts.value(a.value("fontId").toInt()), borders.value(a.value("borderId").toInt())};
        }
    }
    return looks;
}

}  // namespace

QMap<QString, QString> WorkbookContent::row(int number) const {
    QMap<QString, QString> texts;
    for (const Cell& cell : cells)
        if (rowNumber(cell.ref) == number) texts[letters(cell.ref)] = cell.text;
    return texts;
}

// Relies on cells keeping file order, so the last cell's row is the highest. No cells gives 0.
int WorkbookContent::rowCount() const { return cells.isEmpty() ? 0 : rowNumber(cells.last().ref); }

WorkbookContent readWorkbookXml(const QString& file) {
    WorkbookContent content;
    const QByteArray workbook = unzipPart(file, "xl/workbook.xml", &content.problem);
    const QByteArray styles = unzipPart(file, "xl/styles.xml", &content.problem);
    const QByteArray sheet = unzipPart(file, "xl/worksheets/sheet1.xml", &content.problem);
    // All three parts must unzip before any parsing starts.
    if (!content.problem.isEmpty()) return content;

    QXmlStreamReader names(workbook);
    while (!names.atEnd())
        if (names.readNext() == QXmlStreamReader::StartElement && names.name() == u"sheet")
            content.sheets << names.attributes().value("name").toString();

    const QList<Look> looks = cellLooks(styles);
    QXmlStreamReader xml(sheet);
    WorkbookContent::Cell* cell = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = xml.attributes();
        if (xml.name() == u"col") {
            // Each column from min to max gets the width. For example, min 2 and max 3 set both B
            // and C.
            for (int column = a.value("min").toInt(); column <= a.value("max").toInt(); ++column)
                content.widths[columnLetter(column)] = a.value("width").toDouble();
        } else if (xml.name() == u"c") {
            // A cell without an s attribute uses format 0.
            const Look look = looks.value(a.value("s").toInt());
            const bool isText = a.value("t") == u"inlineStr" || a.value("t") == u"s" || a.value("t") == u"str";
            content.cells << WorkbookContent::Cell{a.value("r").toString(), {}, isText, look.bold, look.border};
            // The pointer is taken again at each new c element, which is the only point where
            // cells grows, so it stays valid for that cell's t and v children.
            cell = &content.cells.last();
        } else if (xml.name() == u"t" && cell) {
            // Appended because an inline rich string may split its text over several t runs.
            cell->text += decodedText(xml.readElementText());
        } else if (xml.name() == u"v" && cell) {
            cell->text = xml.readElementText();
        }
    }
    // A malformed sheet is reported rather than returned half read.
    if (xml.hasError()) {
        content.problem = "sheet XML: " + xml.errorString();
        return content;
    }
    content.readable = true;
    return content;
}

WorkbookContent readWorkbookWithOpenpyxl(const QString& file) {
    static const char* script = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
def side(cell):
    b = cell.border
    lines = [s.style or "" for s in (b.left, b.right, b.top, b.bottom)]
    return lines[0] if len(set(lines)) == 1 else "mixed"
cells = [[c.coordinate, "" if c.value is None else c.value, c.data_type == "s" and c.value is not None,
          bool(c.font.b), side(c)]
         for row in sheet.iter_rows() for c in row if c.has_style or c.value is not None]
widths = {k: d.width for k, d in sheet.column_dimensions.items() if d.customWidth}
json.dump({"sheets": book.sheetnames, "widths": widths, "cells": cells}, sys.stdout)
)";
    WorkbookContent content;
    QProcess python;
    // The system's interpreter, where the Debian package installs openpyxl.
    python.start("/usr/bin/python3", {"-c", script, file});
    // Up to ten minutes are allowed. A nonzero exit, for example when openpyxl cannot be imported,
    // turns the script's error output into the problem.
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        content.problem = "openpyxl: " + QString::fromUtf8(python.readAllStandardError());
        return content;
    }
    const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (const QJsonValue& name : json["sheets"].toArray()) content.sheets << name.toString();
    const QJsonObject widths = json["widths"].toObject();
    for (auto it = widths.begin(); it != widths.end(); ++it) content.widths[it.key()] = it.value().toDouble();
    for (const QJsonValue& value : json["cells"].toArray()) {
        const QJsonArray c = value.toArray();
        // A numeric value in the JSON is turned into text, so both readers give cell text as
        // strings.
        content.cells << WorkbookContent::Cell{c[0].toString(), c[1].toVariant().toString(), c[2].toBool(), c[3].toBool(),
                                               c[4].toString()};
    }
    content.readable = true;
    return content;
}

// GoogleTest uses this to print a Cell in failure messages, for example A1="Date" text bold
// border:thin.
void PrintTo(const WorkbookContent::Cell& cell, std::ostream* out) {
    *out << cell.ref.toStdString() << "=\"" << cell.text.toStdString() << "\"" << (cell.isText ? " text" : "")
         << (cell.bold ? " bold" : "") << " border:" << cell.border.toStdString();
}
