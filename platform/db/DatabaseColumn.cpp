/*
 * Each accessor forwards to the ColumnValues row at the index it was built with, so a
 * DatabaseColumn reads and writes that row's value in place rather than holding a copy; date-times
 * are read through ValueText, and pictures are decoded from or encoded into the stored bytes.
 */
#include "platform/db/DatabaseColumn.h"

#include "platform/db/ColumnValues.h"
#include "platform/db/ValueText.h"
#include "platform/StoredPicture.h"

QString DatabaseColumn::Name() const { return row_->ColumnName(index_); }
int DatabaseColumn::Type() const { return row_->ColumnType(index_); }
bool DatabaseColumn::IsNull() const { return row_->isNull(index_); }
QVariant DatabaseColumn::Value() const { return row_->value(index_); }
void DatabaseColumn::setValue(const QVariant& value) { row_->setValue(index_, value); }
QString DatabaseColumn::StringValue() const { return row_->stringValue(index_); }
qint64 DatabaseColumn::IntegerValue() const { return row_->integerValue(index_); }
double DatabaseColumn::DoubleValue() const { return row_->doubleValue(index_); }
QDateTime DatabaseColumn::DateTimeValue() const { return ValueText::toDateTime(row_->value(index_)); }

// A NULL or invalid value, or bytes that QImage cannot decode, gives nullptr rather than an empty
// image.
Picture DatabaseColumn::PictureValue() const {
    const QVariant stored = row_->value(index_);
    if (stored.isNull() || !stored.isValid()) return nullptr;
    QImage image;
    if (!image.loadFromData(stored.toByteArray())) return nullptr;
    return std::make_shared<const QImage>(std::move(image));
}

// No picture, or an empty one, is stored as NULL.
void DatabaseColumn::setPictureValue(const Picture& picture) {
    if (!picture || picture->isNull()) {
        row_->setValue(index_, QVariant());
        return;
    }
    row_->setValue(index_, StoredPicture::encoded(*picture));
}
