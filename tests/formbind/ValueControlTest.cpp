// Opening, change events and values of the bound value controls, without a table connection's row.
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/CheckBox.h"
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/DateTimePicker.h"
#include "formbind/controls/ImageViewer.h"
#include "formbind/controls/PopupMenu.h"
#include "formbind/controls/RadioGroup.h"
#include "formbind/controls/Slider.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// Opens a control whose owner records whether it was enabled then, and may enable it.
template <typename Control>
void expectOpeningDisables(bool ownerEnables) {
    // The control is made with no connection, and its Opening handler runs inside Event_Opening,
    // so enabledAtOpening records the state the owner is told about; the test expects that state
    // to be disabled, and afterwards exactly what the owner chose.
    Control control;
    bool enabledAtOpening = true;
    QObject::connect(&control, &Control::Opening, [&] {
        enabledAtOpening = control.isEnabled();
        if (ownerEnables) control.setEnabled(true);
    });
    control.Event_Opening();
    EXPECT_FALSE(enabledAtOpening) << typeid(Control).name();
    EXPECT_EQ(control.isEnabled(), ownerEnables) << typeid(Control).name();
}

// Each of the seven control types is opened twice: once with an owner that leaves it alone, and
// once with an owner that enables it.
TEST(ValueControls, EachStartsDisabledUnlessItsOwnerEnablesItAtOpening) {
    for (bool ownerEnables : {false, true}) {
        expectOpeningDisables<CheckBox>(ownerEnables);
        expectOpeningDisables<DateTimePicker>(ownerEnables);
        expectOpeningDisables<Slider>(ownerEnables);
        expectOpeningDisables<ImageViewer>(ownerEnables);
        expectOpeningDisables<ComboBox>(ownerEnables);
        expectOpeningDisables<PopupMenu>(ownerEnables);
        expectOpeningDisables<RadioGroup>(ownerEnables);
    }
}

TEST(ValueControls, HasValueIsEachControlsOwnTest) {
    CheckBox box;
    EXPECT_FALSE(box.HasValue());
    box.setValue(true);
    EXPECT_TRUE(box.HasValue());

    // A slider counts as holding a value only when it is above its minimum. With a range of 3 to
    // 10, a value of 3 gives none and 4 gives one. A range of 5 to 5 gives none again.
    Slider slider;
    slider.setRange(3, 10);
    slider.setValue(3);
    EXPECT_FALSE(slider.HasValue());
    slider.setValue(4);
    EXPECT_TRUE(slider.HasValue());
    slider.setRange(5, 5);
    EXPECT_FALSE(slider.HasValue());

    // A newly made picker already holds a value, unlike the check box and radio group above.
    EXPECT_TRUE(DateTimePicker().HasValue());

    RadioGroup group;
    group.AddRow("Low");
    group.AddRow("High");
    EXPECT_FALSE(group.HasValue());
    group.setSelectedIndex(1);
    EXPECT_TRUE(group.HasValue());
}

// With no Connector, setting the date emits no DateChanged. Once Connector points at a
// TableConnection, one call emits once, with exactly the moment set.
TEST(ValueControls, AnUnboundPickerReportsNoDateAndABoundOneReportsTheDatePicked) {
    DateTimePicker picker;
    QList<QDateTime> picked;
    QObject::connect(&picker, &DateTimePicker::DateChanged, [&](const QDateTime& moment) { picked << moment; });
    picker.setSelectedDate(QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
    EXPECT_TRUE(picked.isEmpty());

    TableConnection connection;
    picker.Connector = &connection;
    const QDateTime moment(QDate(2026, 2, 3), QTime(4, 5, 6));
    picker.setSelectedDate(moment);
    EXPECT_EQ(picked, QList<QDateTime>{moment});
}

TEST(ValueControls, UnboundControlsStillTellTheirOwner) {
    CheckBox box;
    Slider slider;
    RadioGroup group;
    group.AddRow("Low");
    int events = 0;
    QObject::connect(&box, &CheckBox::ValueChanged, [&] { ++events; });
    QObject::connect(&slider, &Slider::ValueChanged, [&] { ++events; });
    // Only a selection that names a button counts, so each of the three controls adds exactly one
    // event.
    QObject::connect(&group, &RadioGroup::SelectionChanged, [&](QRadioButton* button) { events += button != nullptr; });
    box.setValue(true);
    slider.setValue(5);
    group.setSelectedIndex(0);
    EXPECT_EQ(events, 3);
}

}  // namespace
