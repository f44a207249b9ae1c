/*
 * Checks the application shell that start-up builds: the App singleton's version fields, the main
 * menu bar's menus, actions and shortcuts, the three file types, the picture accessors, and
 * DeleteOldRecords on a provisioned data file. AppPrivateAccess is the tests' route to App's
 * DeleteOldRecords and IsEventImplemented. Tests that touch files make their own TempHome first.
 */
#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "app/MainMenuBar.h"
#include "app/Pictures.h"
#include "platform/db/SQLiteDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TempHome.h"

#include <QMenu>
#include <gtest/gtest.h>

struct AppPrivateAccess {
    static bool DeleteOldRecords(App& app) { return app.DeleteOldRecords(); }
    static bool IsEventImplemented(App& app, const QString& name) { return app.IsEventImplemented(name); }
};

namespace {

TEST(AppTest, StartUpRecordsTheVersionData) {
    App& app = App::instance();
    // Two calls must give the same object: the version data is read from the one singleton.
    EXPECT_EQ(&app, &App::instance());
    EXPECT_EQ(app.MajorVersion, 1);
    EXPECT_EQ(app.MinorVersion, 4);
    EXPECT_EQ(app.BugVersion, 0);
    EXPECT_EQ(app.NonReleaseVersion, 0);
    EXPECT_EQ(app.StageCode, 3);
    EXPECT_EQ(app.LongVersion, "Tessaly Software");
    // Version is the four numbers above joined by dots.
    EXPECT_EQ(app.Version, "1.4.0.0");
    EXPECT_EQ(app.Description, "");
    EXPECT_EQ(app.MenuBar, MainMenuBar::instance());
    EXPECT_FALSE(AppPrivateAccess::IsEventImplemented(app, "Opening"));
}

TEST(MainMenuBarTest, MenusItemsAndShortcuts) {
    MainMenuBar* bar = MainMenuBar::instance();
    EXPECT_EQ(bar, MainMenuBar::instance());
    const QList<QAction*> menus = bar->actions();
    // Exactly three top-level menus; the Help menu must have no actions.
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[1]->text(), "&Edit");
    EXPECT_EQ(menus[2]->text(), "&Help");
    EXPECT_TRUE(menus[2]->menu()->actions().isEmpty());

    struct Item {
        const char* name;
        const char* text;
        QKeySequence shortcut;
        bool separator;
    };
    // Each item gives object name, text, shortcut and whether it is a separator; an empty
    // QKeySequence means no shortcut, as for EditClear.
    const Item file[] = {{"FileQuit", "&Quit", QKeySequence("Ctrl+Q"), false}};
    const Item edit[] = {
        {"EditUndo", "&Undo", QKeySequence(QKeySequence::Undo), false},
        {"EditSeparator1", "", QKeySequence(), true},
        {"EditCut", "Cu&t", QKeySequence(QKeySequence::Cut), false},
        {"EditCopy", "&Copy", QKeySequence(QKeySequence::Copy), false},
        {"EditPaste", "&Paste", QKeySequence(QKeySequence::Paste), false},
        {"EditClear", "&Delete", QKeySequence(), false},
        {"EditSeparator2", "", QKeySequence(), true},
        {"EditSelectAll", "Select &All", QKeySequence(QKeySequence::SelectAll), false},
    };
    // An ASSERT inside the lambda returns only from the lambda, so a wrong action count skips that
    // menu's items but the other menu is still checked.
    auto check = [](QMenu* menu, const Item* items, size_t count) {
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(size_t(actions.size()), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(actions[i]->objectName(), items[i].name);
            EXPECT_EQ(actions[i]->isSeparator(), items[i].separator) << items[i].name;
            // A separator's text is not compared, but its shortcut still must be empty.
            if (!items[i].separator) {
                EXPECT_EQ(actions[i]->text(), items[i].text);
            }
            EXPECT_EQ(actions[i]->shortcut(), items[i].shortcut) << items[i].name;
        }
    };
    check(menus[0]->menu(), file, std::size(file));
    check(menus[1]->menu(), edit, std::size(edit));
}

// NameFilter is the type's name then its extension as a pattern, e.g. "SQLite" and ".sqlite" give
// "SQLite (*.sqlite)"; the PDF type's MacType is four characters with a trailing space.
TEST(FileTypeGroup1Test, TheThreeFileTypes) {
    ASSERT_NE(FileTypeGroup1::SQLite(), nullptr);
    const FileType& sqlite = *FileTypeGroup1::SQLite();
    const FileType& excel = *FileTypeGroup1::Excel();
    const FileType& pdf = *FileTypeGroup1::MyPDF();
    EXPECT_EQ(QString(sqlite), "SQLite");
    EXPECT_EQ(sqlite.Extensions, ".sqlite");
    EXPECT_EQ(sqlite.MacType, "");
    EXPECT_EQ(excel.Name, "ms-excel/xlsx");
    EXPECT_EQ(excel.MacType, "XLSX");
    EXPECT_EQ(pdf.Name, "PDF");
    EXPECT_EQ(pdf.MacType, "PDF ");
    EXPECT_EQ(pdf.UTI, "com.adobe.pdf");
    EXPECT_TRUE(sqlite.Imported && excel.Imported && pdf.Imported);
    EXPECT_EQ(sqlite.NameFilter(), "SQLite (*.sqlite)");
    EXPECT_EQ(excel.NameFilter(), "ms-excel/xlsx (*.xlsx)");
    // AllFileTypes must list the same objects the accessors return, in this order.
    EXPECT_EQ(FileTypeGroup1::AllFileTypes(), (std::vector<const FileType*>{&sqlite, &excel, &pdf}));
}

TEST(PicturesTest, EachAccessorLoadsItsOwnPictureOnce) {
    TempHome home;
    using Accessor = Picture (*)();
    const std::pair<Accessor, QSize> pictures[] = {
        {Pictures::DonatePayPal, {190, 105}}, {Pictures::backicon, {32, 32}},  {Pictures::doneicon, {32, 32}},
        {Pictures::editicon, {32, 32}},       {Pictures::plusicon, {32, 32}},  {Pictures::undoicon, {32, 32}},
        {Pictures::minusicon, {32, 32}},      {Pictures::fitness200, {200, 200}},
    };
    // Each accessor must return a picture of the listed size, and the same object on a second
    // call.
    for (const auto& [accessor, size] : pictures) {
        Picture first = accessor();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->size(), size);
        EXPECT_EQ(first.get(), accessor().get());
    }
    // Distinct accessors must not share a picture object.
    EXPECT_NE(Pictures::editicon().get(), Pictures::doneicon().get());
}

TEST(DeleteOldRecordsTest, TheReadingsTableItNamesIsNotThereSoItReportsAndChangesNothing) {
    TempHome home;
    home.provisionDataFile();
    ScopedRecordingUi ui;
    SQLiteDatabase db(home.dataFile());
    // The inserted reading is dated long ago, so a deletion of old records would remove it.
    db.ExecuteSQL("INSERT INTO Tracking (DateTime, Amount) VALUES ('2001-01-01 00:00:00', 1)");
    // DeleteOldRecords must answer false, show the database error naming the Readings table, and
    // leave the Tracking row count at 1.
    EXPECT_FALSE(AppPrivateAccess::DeleteOldRecords(App::instance()));
    EXPECT_EQ(ui->messages, QStringList{"Database error: no such table: Readings"});
    EXPECT_EQ(db.SelectSQL("SELECT COUNT(*) FROM Tracking")->ColumnAt(0).IntegerValue(), 1);
}

}  // namespace
