// Each value control shown, edited and saved through the table connection, in two locales.
#include "formbind/controls/CheckBox.h"
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/DateTimePicker.h"
#include "formbind/controls/ImageViewer.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/PopupMenu.h"
#include "formbind/controls/RadioGroup.h"
#include "formbind/controls/Slider.h"
#include "formbind/controls/TextField.h"
#include "platform/StoredPicture.h"
#include "platform/db/ColumnTypes.h"
#include "tests/formbind/ScopedLocale.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <gtest/gtest.h>

#include <limits>

using namespace FormBind;

namespace {

// A solid RGB32 image; its size and colour show later which picture was stored.
QImage filled(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Types the text key by key, as the user would.
void type(QWidget* control, const QString& text) {
    for (const QChar c : text) {
        // The key code is the upper-case character's code point, while the event text keeps the
        // character as typed; digits and signs are unchanged by toUpper.
        QKeyEvent event(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(control, &event);
    }
}

void passFocusThrough(QWidget* control) {
    // Sends focus in and then out, as tabbing through would, so the control runs what it does on
    // leaving without any widget really taking focus.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(control, &in);
    QCoreApplication::sendEvent(control, &out);
}

// A number as the locale writes it with no grouping: "12.5" or "12,5".
QString local(const QString& number) { return QString(number).replace('.', QLocale().decimalPoint()); }

// Runs every test once per locale name; the members are built in declaration order, so the locale
// is set before the database and window exist.
class BoundValueControlTest : public ::testing::TestWithParam<const char*> {
protected:
    // Adds a column to the readings, holding `values` in the readings 1, 2, … in order.
    void addColumn(const QString& declaration, const QVariantList& values) {
        // The column name is the declaration's first word: "price REAL" gives price.
        const QString name = declaration.section(' ', 0, 0);
        db.database->ExecuteSQL("ALTER TABLE tracking ADD COLUMN " + declaration);
        // Keys start at 1, so values[0] goes to reading 1; readings past values.size() keep NULL
        // in the new column.
        for (int key = 1; key <= values.size(); ++key)
            db.database->ExecuteSQL(QString("UPDATE tracking SET %1 = ? WHERE id = ?").arg(name), {values[key - 1], key});
    }

    // Edits the reading shown, then saves it.
    void editAndSave(const std::function<void()>& edit = [] {}) {
        // The first press starts the edit and the second saves it; the assertion fails if the save
        // stopped on a message and left the row in editing.
        window.press("Edit");
        edit();
        window.press("Edit");
        ASSERT_FALSE(window.connection->IsEditingRow());
    }

    // Reads the stored value through the test database, apart from what the form shows.
    QVariant stored(const char* column, qint64 key = 1) const { return db.stored(key, column); }

    // A plain, a grouped currency and a percent number field over the stored 12.5, 1234.5 and 0.125.
    struct NumberFields {
        NumberField* price;
        NumberField* cost;
        NumberField* share;
    };
    // Each column gets one value, so only reading 1 holds them; the field types are set here,
    // before the test opens the window and binds them.
    NumberFields addNumberFields() {
        addColumn("price REAL", {12.5});
        addColumn("cost REAL", {1234.5});
        addColumn("share REAL", {0.125});
        NumberFields fields{window.add<NumberField>("numPrice", "price"), window.add<NumberField>("numCost", "cost"),
                            window.add<NumberField>("numShare", "share")};
        fields.cost->Type = NumberField::Currency;
        fields.cost->ThousandsSeparator = true;
        fields.cost->DecimalPlaces = 2;
        fields.share->Type = NumberField::Percent;
        return fields;
    }

    ScopedLocale locale{GetParam()};
    ScopedRecordingUi ui;
    TrackingDatabase db{TrackingDatabase::SQLite, TrackingDatabase::sampleReadings()};
    ValueControlWindow window{db.database};
};

// en_US writes 12.5 and de_DE writes 12,5, so each number check runs with both decimal points.
INSTANTIATE_TEST_SUITE_P(Locales, BoundValueControlTest, ::testing::Values("en_US", "de_DE"));

TEST_P(BoundValueControlTest, CheckBox) {
    addColumn("done INTEGER", {1, 0});
    auto* done = window.add<CheckBox>("chkDone", "done");
    done->DisplayName = "Done";
    done->Mandatory = true;
    ASSERT_TRUE(window.open());
    EXPECT_TRUE(done->Value());
    // Outside an edit a bound control is disabled.
    EXPECT_FALSE(done->isEnabled());

    // An edit with no change saves the stored 1 again.
    editAndSave();
    EXPECT_EQ(stored("done").toInt(), 1);
    window.press("Edit");
    EXPECT_TRUE(done->isEnabled());
    done->setValue(false);
    EXPECT_TRUE(window.segmentEnabled("Undo"));
    // Unticked, a mandatory check box holds no value.
    window.press("Edit");
    EXPECT_EQ(ui->messages, QStringList{"To continue Done must have a value."});
    // With Mandatory off, the same unticked box is saved as 0 while the edit is still open.
    done->Mandatory = false;
    window.press("Edit");
    EXPECT_EQ(stored("done").toInt(), 0);

    // Reading 2 was given 0, so its row shows the box unticked.
    window.list->setSelectedRowIndex(1);
    EXPECT_FALSE(done->Value());
}

TEST_P(BoundValueControlTest, DateTimePickerInBothModes) {
    addColumn("taken TEXT", {"2026-03-05 14:07:09"});
    addColumn("day TEXT", {"2026-03-05"});
    auto* taken = window.add<DateTimePicker>("dtpTaken", "taken");
    auto* day = window.add<DateTimePicker>("dtpDay", "day");
    day->setDisplayMode(DateTimePicker::DateOnly);
    QList<QDateTime> picked;
    QObject::connect(taken, &DateTimePicker::DateChanged, [&](const QDateTime& moment) { picked << moment; });
    ASSERT_TRUE(window.open());
    // The stored text carries no zone and is read as UTC.
    EXPECT_EQ(taken->SelectedDate(), QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC));
    EXPECT_EQ(day->SelectedDate().date(), QDate(2026, 3, 5));
    EXPECT_FALSE(taken->isEnabled());

    editAndSave();
    EXPECT_EQ(stored("taken").toString(), "2026-03-05 14:07:09");
    EXPECT_EQ(stored("day").toString(), "2026-03-05");

    const QDateTime later(QDate(2026, 3, 6), QTime(8, 0), Qt::UTC);
    editAndSave([&] {
        taken->setSelectedDate(later);
        EXPECT_TRUE(window.segmentEnabled("Undo"));
        // The day picker is date-only, so the 23:59 time is dropped and only 2026-04-01 is stored.
        day->setSelectedDate(QDateTime(QDate(2026, 4, 1), QTime(23, 59)));
    });
    // DateChanged reported the moment set on the taken picker.
    EXPECT_EQ(picked.constLast(), later);
    EXPECT_EQ(stored("taken").toString(), "2026-03-06 08:00:00");
    EXPECT_EQ(stored("day").toString(), "2026-04-01");
}

TEST_P(BoundValueControlTest, Slider) {
    addColumn("level INTEGER", {7});
    auto* level = window.add<Slider>("sldLevel", "level");
    level->setRange(0, 10);
    ASSERT_TRUE(window.open());
    EXPECT_EQ(level->Value(), 7);
    EXPECT_FALSE(level->isEnabled());

    editAndSave();
    EXPECT_EQ(stored("level").toInt(), 7);
    editAndSave([&] { level->setValue(9); });
    EXPECT_EQ(stored("level").toInt(), 9);
}

TEST_P(BoundValueControlTest, ImageViewer) {
    // The picture is stored in StoredPicture's encoded form, which the viewer reads back.
    addColumn("photo BLOB", {StoredPicture::encoded(filled(64, 48, Qt::red))});
    auto* photo = window.add<ImageViewer>("imgPhoto", "photo");
    photo->resize(200, 100);
    QList<bool> undoWhenReported;
    QObject::connect(photo, &ImageViewer::DropObject, [&] { undoWhenReported << window.segmentEnabled("Undo"); });
    ASSERT_TRUE(window.open());
    ASSERT_TRUE(photo->CurrentImage && photo->Image());
    EXPECT_EQ(photo->CurrentImage->size(), QSize(64, 48));
    // CurrentImage keeps the stored 64×48, while Image is the copy scaled for the 200×100 viewer,
    // keeping the 4:3 ratio.
    EXPECT_EQ(photo->Image()->size(), QSize(120, 90));

    editAndSave();
    EXPECT_EQ(QImage::fromData(stored("photo").toByteArray()).size(), QSize(64, 48));

    editAndSave([&] {
        QMimeData item;
        item.setImageData(filled(30, 30, Qt::blue));
        // Drops a 30×30 blue image as a copy, as a drag from another program would.
        photo->Event_DropObject(&item, Qt::CopyAction);
        // The owner hears of the drop before the table connection compares.
        EXPECT_EQ(undoWhenReported, QList<bool>{false});
        EXPECT_TRUE(window.segmentEnabled("Undo"));
    });
    const QImage saved = QImage::fromData(stored("photo").toByteArray());
    EXPECT_EQ(saved.size(), QSize(30, 30));
    // A blue centre pixel shows the dropped picture replaced the red one.
    EXPECT_GT(qBlue(saved.pixel(15, 15)), 200);
}

// The field once showed a stored 12.5 rounded to its pattern's no decimals, so leaving it
// during an edit stored 13.
TEST_P(BoundValueControlTest, NumberFieldShowsAndSavesAStoredNumberUnchanged) {
    const auto [price, cost, share] = addNumberFields();
    ASSERT_TRUE(window.open());
    EXPECT_EQ(price->text(), local("12.5"));
    EXPECT_EQ(cost->text(), local("1234.5"));
    EXPECT_EQ(share->text(), local("12.5"));

    editAndSave([&] {
        // Leaving each field reformats its text; the value behind it must stay as stored, so Undo
        // stays off.
        for (NumberField* field : {price, cost, share}) passFocusThrough(field);
        // The percent field shows 0.125 as 12.5 and adds the sign only once focus has left it.
        EXPECT_EQ(share->text(), local("12.5") + "%");
        EXPECT_EQ(price->text(), local("12.5"));
        // On leaving, the currency field takes its symbol, grouping and two decimals from the
        // locale.
        EXPECT_EQ(cost->text(), QLocale().name() == "de_DE" ? "€1.234,50" : "$1,234.50");
        EXPECT_FALSE(window.segmentEnabled("Undo"));
    });
    EXPECT_EQ(stored("price").toDouble(), 12.5);
    EXPECT_EQ(stored("cost").toDouble(), 1234.5);
    EXPECT_EQ(stored("share").toDouble(), 0.125);
}

TEST_P(BoundValueControlTest, NumberFieldSavesANumberExactlyAsTyped) {
    const auto [price, cost, share] = addNumberFields();
    ASSERT_TRUE(window.open());

    editAndSave([&] {
        price->selectAll();
        // Typed into a full selection, the keys replace the old text.
        type(price, "-13");
        cost->selectAll();
        type(cost, local("99.955"));  // the third decimal is refused
        // Leaving cost formats its typed text before the save reads it.
        passFocusThrough(cost);
        share->selectAll();
        type(share, "7");
        EXPECT_TRUE(window.segmentEnabled("Undo"));
    });
    EXPECT_EQ(price->text(), "-13");
    EXPECT_EQ(stored("price").toDouble(), -13);
    EXPECT_EQ(stored("cost").toDouble(), 99.95);
    // The percent field takes the typed 7 as 7 percent, stored as 0.07.
    EXPECT_EQ(stored("share").toDouble(), 0.07);
}

// A stored value the field cannot give back as a finite number (an infinity another program
// wrote, a text, NULL) once showed as "inf" or as its text, and an edit that never touched it
// stored 0 in its place. A text is a number only as the list reads one too: "1E5" is a word there.
TEST_P(BoundValueControlTest, NumberFieldKeepsAStoredValueItCannotGiveBackUntilAnotherIsTyped) {
    const double inf = std::numeric_limits<double>::infinity();
    db.database->ExecuteSQL("INSERT INTO tracking (id, datetime) VALUES (4, '2026-01-08 08:00:00')");
    db.database->ExecuteSQL("INSERT INTO tracking (id, datetime) VALUES (5, '2026-01-09 08:00:00')");
    // Readings 1 to 5 get +infinity, a text, NULL, -infinity and a blob holding the characters
    // 1E5, in that order.
    addColumn("price REAL", {inf, "abc", QVariant(), -inf, QByteArray("1E5")});
    addColumn("share REAL", {1e307});  // shown multiplied by 100: beyond a double, yet every digit of it
    auto* price = window.add<NumberField>("numPrice", "price");
    auto* share = window.add<NumberField>("numShare", "share");
    share->Type = NumberField::Percent;
    ASSERT_TRUE(window.open());

    const struct {
        int row;
        QString shown;
        QVariant stored;
    } cases[] = {{0, "Infinity", inf},
                 {1, "abc", "abc"},
                 {2, "", QVariant()},
                 {3, "-Infinity", -inf},
                 {4, "1E5", QByteArray("1E5")}};
    // For each reading, an edit that only passes through the field must keep its text and its
    // stored value and type.
    for (const auto& c : cases) {
        window.list->setSelectedRowIndex(c.row);
        EXPECT_EQ(price->text(), c.shown) << c.row;
        editAndSave([&] {
            passFocusThrough(price);
            EXPECT_EQ(price->text(), c.shown);
            EXPECT_FALSE(window.segmentEnabled("Undo"));
        });
        // Row c.row shows reading c.row + 1.
        const QVariant now = stored("price", c.row + 1);
        EXPECT_EQ(now.typeId(), c.stored.typeId()) << c.row;
        EXPECT_EQ(now.toString(), c.stored.toString()) << c.row;
    }
    window.list->setSelectedRowIndex(0);
    // 1e307 times 100 is written out in full, a 1 and 309 zeros, while the stored value stays
    // 1e307.
    EXPECT_EQ(share->text(), "1" + QString(309, '0'));
    EXPECT_EQ(stored("share").toDouble(), 1e307);

    // A value typed in its place is stored.
    editAndSave([&] {
        price->selectAll();
        type(price, "7");
        EXPECT_TRUE(window.segmentEnabled("Undo"));
    });
    EXPECT_EQ(stored("price").toDouble(), 7);
    // Nothing in the whole run was reported to the user.
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

TEST_P(BoundValueControlTest, ComboBoxAndPopupMenu) {
    addColumn("kind TEXT", {"Walking"});
    addColumn("place TEXT", {"Gym"});
    auto* kind = window.add<ComboBox>("cmbKind", "kind");
    // Items are added before open; the stored Walking is among them, and the later Trail run is
    // set as text that is not.
    kind->addItems({"Walking", "Hiking"});
    auto* place = window.add<PopupMenu>("popPlace", "place");
    place->addItems({"Home", "Gym", "Park"});
    ASSERT_TRUE(window.open());
    EXPECT_EQ(kind->Text(), "Walking");
    EXPECT_EQ(place->SelectedRowText(), "Gym");
    EXPECT_FALSE(kind->isEnabled() || place->isEnabled());

    editAndSave();
    EXPECT_EQ(stored("kind").toString(), "Walking");
    EXPECT_EQ(stored("place").toString(), "Gym");

    editAndSave([&] {
        kind->setText("Trail run");
        EXPECT_TRUE(window.segmentEnabled("Undo"));
        // Index 2 of Home, Gym, Park stores that item's text, Park.
        place->setSelectedRowIndex(2);
    });
    EXPECT_EQ(stored("kind").toString(), "Trail run");
    EXPECT_EQ(stored("place").toString(), "Park");
}

TEST_P(BoundValueControlTest, RadioGroupsOnIntegerAndTextColumns) {
    addColumn("effort INTEGER", {1});
    addColumn("feel TEXT", {"High"});
    auto* effort = window.add<RadioGroup>("rgEffort", "effort");
    auto* feel = window.add<RadioGroup>("rgFeel", "feel");
    // The integer column holds the index and the text column the caption: 1 selects Moderate and
    // High selects index 2.
    for (RadioGroup* group : {effort, feel})
        for (const char* caption : {"Low", "Moderate", "High"}) group->AddRow(caption);
    ASSERT_TRUE(window.open());
    EXPECT_EQ(effort->SelectedIndex(), 1);
    EXPECT_EQ(feel->SelectedIndex(), 2);
    EXPECT_FALSE(effort->isEnabled());

    editAndSave();
    EXPECT_EQ(stored("effort").toInt(), 1);
    EXPECT_EQ(stored("feel").toString(), "High");

    editAndSave([&] {
        effort->setSelectedIndex(2);
        EXPECT_TRUE(window.segmentEnabled("Undo"));
        feel->setSelectedIndex(0);
    });
    // Index 2 is stored as the number 2 in the integer column, index 0 as the caption Low in the
    // text column.
    EXPECT_EQ(stored("effort").toInt(), 2);
    EXPECT_EQ(stored("feel").toString(), "Low");
}

// The table's columns, as looked up once, may be out of date: another program made a text column
// an integer one. An untouched group is read by the kind of column its row was shown with, and its
// column stays as stored.
TEST_P(BoundValueControlTest, AnUntouchedGroupIsReadByTheKindOfColumnItsRowWasShownWith) {
    addColumn("effort TEXT", {"High"});
    auto* effort = window.add<RadioGroup>("rgEffort", "effort");
    for (const char* caption : {"Low", "Moderate", "High"}) effort->AddRow(caption);
    auto* comment = window.add<TextField>("txtComment", "comment");
    ASSERT_TRUE(window.open());
    EXPECT_TRUE(ColumnTypes::isText(window.connection->TableColumnType("effort")));  // looked up now, as a search does
    // A second connection rebuilds the table so effort becomes an INTEGER column holding 2 in
    // every reading, while the form still knows it as text.
    auto other = db.secondConnection();
    for (const char* sql :
         {"ALTER TABLE tracking RENAME TO old", "CREATE TABLE tracking (id INTEGER PRIMARY KEY, datetime TEXT, amount REAL, "
                                                "measuretype TEXT, activity TEXT, intensity TEXT, comment TEXT, effort INTEGER)",
          "INSERT INTO tracking SELECT id, datetime, amount, measuretype, activity, intensity, comment, 2 FROM old",
          "DROP TABLE old"})
        other->ExecuteSQL(sql);
    // Selecting another row and back shows reading 1 again with its new stored 2, which the group
    // takes as an index.
    window.list->setSelectedRowIndex(1);
    window.list->setSelectedRowIndex(0);
    ASSERT_EQ(effort->SelectedIndex(), 2);

    editAndSave([&] { comment->setText("Changed"); });
    EXPECT_EQ(stored("comment").toString(), "Changed");
    // The untouched group writes back the integer 2 the other connection stored, not a caption.
    EXPECT_EQ(stored("effort"), QVariant(qint64(2)));
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// Starting an edit and saving bind the window again; a group whose column held one value
// used to rebuild its one button each time, so the reading was saved with no choice.
TEST_P(BoundValueControlTest, AFilledRadioGroupKeepsItsChoiceThroughEditAndSave) {
    // Three readings hold the one value Good.
    addColumn("feel TEXT", {"Good", "Good", "Good"});
    auto* feel = window.add<RadioGroup>("rgFeel", "feel");
    feel->AddRow("Placeholder");
    // With AutoPopulate the group's rows come from the column's values and replace the
    // placeholder, so one distinct value gives one row.
    feel->AutoPopulate = true;
    ASSERT_TRUE(window.open());
    ASSERT_EQ(feel->Count(), 1);
    EXPECT_EQ(feel->SelectedIndex(), 0);

    // Starting the edit binds the window again, and the single row must still be chosen then.
    editAndSave([&] { EXPECT_EQ(feel->SelectedIndex(), 0); });
    EXPECT_EQ(stored("feel").toString(), "Good");
}

}  // namespace
