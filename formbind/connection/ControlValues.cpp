/*
 * Reads each kind of bound control into the form its column stores, and fits pictures into a box.
 * ReadControlValue tests the control against each known kind in turn and returns on the first
 * match, so a control's first matching kind decides how it is read. Scaling draws the picture into
 * a new transparent image of the fitted size.
 */
#include "formbind/connection/ControlValues.h"

#include "formbind/controls/CheckBox.h"
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/DateTimePicker.h"
#include "formbind/controls/ImageViewer.h"
#include "formbind/controls/Label.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/PopupMenu.h"
#include "formbind/controls/RadioGroup.h"
#include "formbind/controls/Slider.h"
#include "formbind/controls/TextArea.h"
#include "formbind/controls/TextField.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/ValueText.h"

#include <QPainter>
#include <QRadioButton>

namespace FormBind {

namespace {
ControlValue plain(const QVariant& value) { return {ControlValue::Plain, value, nullptr}; }
}  // namespace

ControlValue ReadControlValue(QWidget* control, int columnType) {
    if (auto* viewer = qobject_cast<ImageViewer*>(control)) {
        // A viewer with no image gives a Plain empty QVariant rather than None.
        if (!viewer->CurrentImage) return plain(QVariant());
        return {ControlValue::PictureValue, {}, viewer->CurrentImage};
    }
    if (auto* label = qobject_cast<Label*>(control)) return plain(label->text());
    if (auto* number = qobject_cast<NumberField*>(control))
        return plain(number->Type == NumberField::Percent ? number->Number() / 100 : number->Number());
    if (auto* slider = qobject_cast<Slider*>(control)) return plain(qint64(slider->Value()));
    if (auto* area = qobject_cast<TextArea*>(control)) return plain(area->text());
    if (auto* field = qobject_cast<TextField*>(control)) return plain(field->text());
    if (auto* picker = qobject_cast<DateTimePicker*>(control)) {
        if (picker->DisplayMode() == DateTimePicker::DateAndTime)
            return plain(ValueText::sqlDateTime(picker->SelectedDate()));
        // Outside date-and-time mode only the date part is written, as year-month-day, and the
        // time is dropped.
        return plain(picker->SelectedDate().date().toString(QStringLiteral("yyyy-MM-dd")));
    }
    if (auto* box = qobject_cast<CheckBox*>(control)) return plain(qint64(box->Value() ? 1 : 0));
    if (auto* combo = qobject_cast<ComboBox*>(control)) return plain(combo->Text());
    if (auto* menu = qobject_cast<PopupMenu*>(control)) return plain(menu->SelectedRowText());
    if (auto* group = qobject_cast<RadioGroup*>(control)) {
        // An integer column gets the chosen index; a column of neither integer nor text kind falls
        // through to None.
        if (ColumnTypes::isInteger(columnType)) return plain(qint64(group->SelectedIndex()));
        // With no button chosen a text column gets the empty text.
        if (ColumnTypes::isText(columnType))
            return plain(group->SelectedItem() ? group->SelectedItem()->text() : QString());
    }
    return {};
}

Picture ScaleImageTo(const Picture& picture, int width, int height) {
    if (!picture || picture->isNull() || width <= 0 || height <= 0) return nullptr;
    const double byWidth = double(width) / picture->width();
    const double byHeight = double(height) / picture->height();
    // The smaller ratio wins, so the whole picture fits: 400x200 into 100x100 gives 0.25 by width
    // and 0.5 by height, takes 0.25, and yields 100x50.
    const double factor = byHeight > byWidth ? byWidth : byHeight;
    const int scaledWidth = int(picture->width() * factor);
    const int scaledHeight = int(picture->height() * factor);
    // A very small factor can truncate a side to 0, which gives no picture rather than an empty
    // image.
    if (scaledWidth <= 0 || scaledHeight <= 0) return nullptr;
    QImage scaled(scaledWidth, scaledHeight, QImage::Format_ARGB32_Premultiplied);
    // Cleared to transparent, so the picture's own alpha survives the drawing.
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, scaledWidth, scaledHeight), *picture);
    painter.end();
    return std::make_shared<const QImage>(std::move(scaled));
}

}  // namespace FormBind
