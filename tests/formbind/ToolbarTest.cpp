// A bound toolbar drives the editing of its table connection.
#include "formbind/FormBind.h"
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "formbind/controls/TextArea.h"
#include "formbind/controls/Toolbar.h"
#include "formbind/controls/ToolbarButtons.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/Wait.h"

#include <QCloseEvent>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// A window that binds its controls in its constructor, as the main window does,
// before the toolbar's deferred step has added the buttons.
class ToolbarWindow : public QWidget {
public:
    explicit ToolbarWindow(std::shared_ptr<Database> database) {
        connection = new TableConnection(this);
        connection->Table = "tracking";
        QObject::connect(connection, &TableConnection::Opening, [this] { opened = true; });
        auto* list = new QueryRowsListBox(this);
        list->Columns = "DateTime,Amount";
        auto* search = new SearchField(this);
        search->ShowAllRowsByDefault = true;
        comment = new TextArea(this);
        comment->Column = "Comment";
        toolbar = new Toolbar(this);
        toolbar->DeleteButton = toolbar->NewButton = toolbar->UndoButton = toolbar->EditButton = true;
        OpenControls(this);
        connection->Connection = std::move(database);
        connection->BindAllControls(this);
    }
    // The toolbar's button of that class.
    template <typename Button>
    QAction* button() const {
        for (int i = 0; i < toolbar->Count(); ++i)
            if (qobject_cast<Button*>(toolbar->ButtonAt(i))) return toolbar->ButtonAt(i);
        return nullptr;
    }

    TableConnection* connection;
    Toolbar* toolbar;
    TextArea* comment;
    bool opened = false;
    bool refusesClose = false;

protected:
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refusesClose); }
};

TEST(ToolbarTest, AToolbarBoundBeforeItsButtonsExistDrivesTheEditing) {
    ScopedRecordingUi ui;
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    ToolbarWindow window(db.database);
    ASSERT_TRUE(waitUntil([&] { return window.opened; }));
    QAction* edit = window.button<EditToolbarButton>();
    QAction* newButton = window.button<NewToolbarButton>();
    QAction* undo = window.button<UndoToolbarButton>();
    ASSERT_TRUE(edit && newButton && undo);

    edit->trigger();
    EXPECT_TRUE(window.connection->IsEditingRow());
    EXPECT_EQ(edit->text(), "Done");
    window.comment->setText("Changed");
    EXPECT_TRUE(undo->isEnabled());
    edit->trigger();
    EXPECT_EQ(db.stored(1, "comment").toString(), "Changed");
    EXPECT_EQ(edit->text(), "Edit");
    EXPECT_TRUE(newButton->isEnabled());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// The toolbar and the editing button close with their window only once it accepted the close:
// a close the window refuses (while it asks, or while work runs) leaves the edit as it was.
TEST(ToolbarTest, TheEditIsDroppedOnlyByACloseTheWindowAccepts) {
    ScopedRecordingUi ui;
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    ToolbarWindow window(db.database);
    // Both watch the window's close.
    (new EditingButton(&window))->Event_Opening();
    window.connection->BindAllControls(&window);
    ASSERT_TRUE(waitUntil([&] { return window.opened; }));
    window.button<EditToolbarButton>()->trigger();
    window.comment->setText("Typed");

    window.refusesClose = true;
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.connection->IsEditingRow());
    EXPECT_EQ(window.comment->text(), "Typed");

    window.refusesClose = false;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(window.comment->text(), "Morning run");
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");
    EXPECT_EQ(window.button<EditToolbarButton>()->text(), "Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

}  // namespace
