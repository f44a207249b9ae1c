#include "reports/TrackingWorkbook.h"

#include "platform/CpuState.h"
#include "platform/Exceptions.h"
#include "platform/db/RowSet.h"
#include "platform/db/ValueText.h"

#include <QByteArrayView>
#include <QDir>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

struct SheetColumn {
    const char* header;  // nullptr: the column stays empty
    const char* field;   // the reading's column written below the header, nullptr: none
    const char* noun;    // what a message calls the reading's value in this column
    double width;
};

constexpr std::uint16_t NameColumn = 7;  // H
const SheetColumn kColumns[] = {
    {"Date/Time", "DateTime", "date and time", 22},
    {"Amount", "Amount", "amount", 8},
    {"Measurement Type", "MeasureType", "measurement type", 22},
    {"Activity", "Activity", "activity", 22},
    {"Intensity", "Intensity", "intensity", 20},
    {"Comment", "Comment", "comment", 30},
    {nullptr, nullptr, nullptr, 5},
    {nullptr, nullptr, nullptr, 40},
};
constexpr std::uint16_t DateTimeColumn = 0;
constexpr std::uint16_t AmountColumn = 1;
constexpr std::uint16_t FieldCount = 6;

// The reading as the user knows it, by its date and time; cut short, so that no stored text
// can swell a message.
QString readingNamed(const ColumnValues& reading, int dateTimeField) {
    constexpr int Shown = 40;
    const QString dateTime = QString::fromUtf8(reading.utf8Text(dateTimeField));
    return dateTime.size() <= Shown ? dateTime : dateTime.left(Shown) + QChar(0x2026);
}

CellFormat borderedFormat(Workbook& workbook, CellFormat::Border line) {
    CellFormat format = workbook.addFormat();
    format.setBorder(line);
    return format;
}

}  // namespace

TrackingWorkbook::TrackingWorkbook(const QString& target, const QString& name, std::uint32_t sheetRows)
    : file_(target, QStringLiteral("workbook")),
      workbook_(file_.path(), target),
      sheet_(workbook_.addWorksheet(QStringLiteral("Tracking"))),
      sheetRows_(qMin(sheetRows, WorkbookSheet::MaxRows)) {
    for (std::uint16_t column = 0; column < std::size(kColumns); ++column)
        sheet_.setColumnWidth(column, kColumns[column].width);
    CellFormat header = borderedFormat(workbook_, CellFormat::Border::Thick);
    header.setBold();
    for (std::uint16_t column = 0; column < FieldCount; ++column)
        sheet_.writeText(0, column, kColumns[column].header, header);
    try {
        sheet_.writeText(0, NameColumn, (QStringLiteral("Name: ") + name).toUtf8(), header);
    } catch (const WorkbookSheet::TextTooLong&) {
        refuse(QStringLiteral("the name is too long: its cell holds at most %L1 characters, \"Name: \" included")
                   .arg(WorkbookSheet::MaxTextLength));
    }
}

void TrackingWorkbook::addReadings(RowSet& readings) {
    int fields[FieldCount];
    for (std::uint16_t column = 0; column < FieldCount; ++column) {
        fields[column] = readings.IndexOfColumn(QLatin1String(kColumns[column].field));
        if (fields[column] < 0)
            throw NilObjectException(QStringLiteral("The readings have no column \"%1\".").arg(kColumns[column].field));
    }
    const CellFormat data = borderedFormat(workbook_, CellFormat::Border::Thin);
    char amount[32];
    CpuState::clearUpperVectorState();
    for (; !readings.AfterLastRow(); readings.MoveToNextRow()) {
        if (nextRow_ >= sheetRows_)
            refuse(QStringLiteral("the readings do not fit on one worksheet, which holds at most %L1 of them")
                       .arg(sheetRows_ - 1));
        for (std::uint16_t column = 0; column < FieldCount; ++column) {
            try {
                if (column == AmountColumn) {
                    sheet_.writeText(nextRow_, column, amountText(readings, fields[column], amount), data);
                } else {
                    sheet_.writeText(nextRow_, column, cellText(readings, fields[column]), data);
                }
            } catch (const WorkbookSheet::TextTooLong& e) {
                // One pass: a "%" in the stored date and time stays as it is.
                refuse(QStringLiteral("the %1 of the reading of %2%3 is longer than the %4 characters a cell holds")
                           .arg(QLatin1String(kColumns[column].noun), readingNamed(readings, fields[DateTimeColumn]),
                                e.asStored() ? QStringLiteral(", with its control characters stored as codes,")
                                             : QString(),
                                QStringLiteral("%L1").arg(WorkbookSheet::MaxTextLength)));
            }
        }
        ++nextRow_;
    }
}

void TrackingWorkbook::save() {
    workbook_.close();
    file_.commit();
}

void TrackingWorkbook::refuse(const QString& reason) const {
    throw IOException(
        QStringLiteral("The workbook %1 was not written: %2.").arg(QDir::toNativeSeparators(file_.target()), reason));
}

const char* TrackingWorkbook::amountText(const ColumnValues& reading, int column, char (&text)[32]) {
    const qint64 whole = reading.integerValue(column);
    const double number = reading.doubleValue(column);
    // A NULL reads as 0: only then is it worth a second look.
    if (whole == 0 && number == 0 && reading.isNull(column)) {
        text[0] = '\0';
        return text;
    }
    char* const last = text + sizeof text - 1;  // room for the ending zero
    char* end;
    if (number == double(whole)) {
        end = std::to_chars(text, last, whole).ptr;
    } else if (!std::isfinite(number)) {
        // An infinity another program stored reads as its word, as everywhere else.
        const QByteArray word = ValueText::plainNumber(number).toLatin1();
        end = std::copy(word.begin(), word.end(), text);
    } else {
        // Plain digits where they stay short, as spreadsheets and scripts write numbers; an
        // exponent beyond, never the hundreds of digits of a number such as 1e308 or 1e-300.
        const double magnitude = std::fabs(number);
        const auto format =
            magnitude >= 1e-6 && magnitude < 1e21 ? std::chars_format::fixed : std::chars_format::scientific;
        end = std::to_chars(text, last, number, format).ptr;
    }
    *end = '\0';
    return text;
}

QByteArrayView TrackingWorkbook::cellText(const ColumnValues& reading, int column) {
    const QByteArrayView utf8 = reading.utf8Text(column);
    if (utf8.isValidUtf8()) return utf8;
    repaired_ = QString::fromUtf8(utf8).toUtf8();
    return repaired_;
}
