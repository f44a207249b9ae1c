// The form's session on the server ends from elsewhere (an administrator, a server restart) while
// the user types: Done tells the loss in words and keeps the typing; the next actions open the
// connection again with the same settings and go on: Done stores, Undo shows the stored row, a
// search lists.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TestServers.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class LostConnectionTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.waitForOpening());
        ASSERT_EQ(window.connection->CurrentPrimaryKeyValue().toLongLong(), 1);
    }

    ServerDatabase& server() { return dynamic_cast<ServerDatabase&>(*window.database()); }
    void endSession() { TestServers::endSession(server()); }

    TrackingDatabase db{GetParam(), TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

TEST_P(LostConnectionTest, DoneTellsTheLossKeepsTheTypingAndTheNextActionsConnectAgain) {
    window.press("Edit");
    window.txtComments->setText("Typed before the loss");
    endSession();
    window.press("Edit");

    ASSERT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
    const QString told = ui->messages.constFirst();
    EXPECT_TRUE(told.startsWith("Error: The connection to the server " + server().Host() + ":")) << told.toStdString();
    EXPECT_TRUE(told.contains(" was lost")) << told.toStdString();
    EXPECT_TRUE(told.endsWith("Your changes were not saved; the form keeps them, and Done saves them.")) << told.toStdString();
    EXPECT_TRUE(window.connection->IsEditingRow());
    EXPECT_EQ(window.editCaption(), "Done");
    EXPECT_EQ(window.txtComments->text(), "Typed before the loss");
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");

    // Done connects again and stores, read back on a second connection.
    window.press("Edit");
    EXPECT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(db.stored(1, "comment").toString(), "Typed before the loss");
    EXPECT_EQ(window.txtComments->text(), "Typed before the loss");

    // Undo re-reads the row as stored, over a new connection.
    window.press("Edit");
    window.txtComments->setText("Typed and undone");
    endSession();
    window.press("Undo");
    EXPECT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(window.txtComments->text(), "Typed before the loss");

    // A search lists the rows it finds.
    endSession();
    window.search->setText("2026-01-07");
    EXPECT_TRUE(waitUntil([&] { return window.listRows().size() == 1; }))
        << window.listRows().join("; ").toStdString();
    EXPECT_EQ(window.listRows(), QStringList{"2026-01-07 12:15:00 | 320 | Calories Burned"});
    EXPECT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, LostConnectionTest,
                         ::testing::Values(TrackingDatabase::PostgreSQL, TrackingDatabase::MySQL),
                         [](const auto& info) { return std::string(TrackingDatabase::name(info.param)); });

}  // namespace
