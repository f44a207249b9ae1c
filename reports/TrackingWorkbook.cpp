#include "reports/TrackingWorkbook.h"

#include "platform/CpuState.h"
#include "platform/Exceptions.h"
#include "platform/db/RowSet.h"
#include "platform/db/ValueText.h"

#include <QByteArrayView>

namespace {

struct SheetColumn {
    const char* header;  // nullptr: the column stays empty
    const char* field;   // the reading's column written below the header, nullptr: none
    double width;
};

constexpr std::uint16_t NameColumn = 7;  // H
const SheetColumn kColumns[] = {
    {"Date/Time", "DateTime", 22}, {"Amount", "Amount", 8},       {"Measurement Type", "MeasureType", 22},
    {"Activity", "Activity", 22},  {"Intensity", "Intensity", 20}, {"Comment", "Comment", 30},
    {nullptr, nullptr, 5},         {nullptr, nullptr, 40},
};
constexpr std::uint16_t AmountColumn = 1;
constexpr std::uint16_t FieldCount = 6;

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
    sheet_.writeText(0, NameColumn, QStringLiteral("Name: ") + name, header);
}

void TrackingWorkbook::addReadings(RowSet& readings) {
    int fields[FieldCount];
    for (std::uint16_t column = 0; column < FieldCount; ++column) {
        fields[column] = readings.IndexOfColumn(QLatin1String(kColumns[column].field));
        if (fields[column] < 0)
            throw NilObjectException(QStringLiteral("The readings have no column \"%1\".").arg(kColumns[column].field));
    }
    const CellFormat data = borderedFormat(workbook_, CellFormat::Border::Thin);
    CpuState::clearUpperVectorState();
    for (; !readings.AfterLastRow(); readings.MoveToNextRow()) {
        if (nextRow_ >= sheetRows_)
            throw IOException(QStringLiteral("The readings do not fit on one worksheet, which holds at most %L1 of them.")
                                  .arg(sheetRows_ - 1));
        for (std::uint16_t column = 0; column < FieldCount; ++column) {
            if (column == AmountColumn) {
                sheet_.writeText(nextRow_, column, amountText(readings, fields[column]).constData(), data);
            } else {
                sheet_.writeText(nextRow_, column, cellText(readings, fields[column]), data);
            }
        }
        ++nextRow_;
    }
}

void TrackingWorkbook::save() {
    workbook_.close();
    file_.commit();
}

QByteArray TrackingWorkbook::amountText(const ColumnValues& reading, int column) {
    if (reading.isNull(column)) return {};
    const qint64 whole = reading.integerValue(column);
    const double number = reading.doubleValue(column);
    if (number == double(whole)) return QByteArray::number(whole);
    return ValueText::plainNumber(number).toLatin1();
}

const char* TrackingWorkbook::cellText(const ColumnValues& reading, int column) {
    const QByteArrayView utf8 = reading.utf8Text(column);
    if (utf8.isValidUtf8()) {
        text_.assign(utf8.data(), utf8.size());
    } else {
        const QByteArray repaired = QString::fromUtf8(utf8).toUtf8();
        text_.assign(repaired.constData(), repaired.size());
    }
    return text_.c_str();
}
