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
#include <utility>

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

// A database whose session is ended from another connection as its next commit begins: the commit
// goes out on a connection that is gone, and nobody can tell whether the server carried it out.
template <typename Engine>
class EndedAtCommit : public Engine {
public:
    bool armed = false;

protected:
    void commit() override {
        if (std::exchange(armed, false)) TestServers::endSession(*this);
        Engine::commit();
    }
};

std::shared_ptr<ServerDatabase> endedAtCommit(TrackingDatabase::Kind kind) {
    std::shared_ptr<ServerDatabase> database;
    if (kind == TrackingDatabase::PostgreSQL)
        database = std::make_shared<EndedAtCommit<PostgreSQLDatabase>>();
    else
        database = std::make_shared<EndedAtCommit<MySQLCommunityServer>>();
    TestServers::configure(*database, TestServers::settings(kind == TrackingDatabase::PostgreSQL ? "PG" : "MYSQL"));
    database->Connect();
    return database;
}

void arm(ServerDatabase& database) {
    if (auto* postgreSQL = dynamic_cast<EndedAtCommit<PostgreSQLDatabase>*>(&database))
        postgreSQL->armed = true;
    else
        dynamic_cast<EndedAtCommit<MySQLCommunityServer>&>(database).armed = true;
}

// A write whose commit was under way when the connection broke is not sent again: the message says
// its outcome is not known, and the form shows the row as stored, read on a new connection.
TEST_P(LostConnectionTest, AWriteLostDuringItsCommitIsNotSentAgainAndTheFormShowsWhatIsStored) {
    const std::shared_ptr<ServerDatabase> database = endedAtCommit(GetParam());
    ScopedRecordingUi recording;
    BoundTestWindow form(database);
    ASSERT_TRUE(form.waitForOpening());
    const QString unknown = "Error: The connection to the server " + database->Host() + ":" +
                            QString::number(database->Port()) + " was lost while a write was being committed (";
    const QString notKnown = "), so whether it was stored is not known.";

    form.press("Edit");
    form.txtComments->setText("Typed as the commit went out");
    arm(*database);
    form.press("Edit");
    ASSERT_EQ(recording->messages.size(), 1);
    QString told = recording->messages.constFirst();
    EXPECT_TRUE(told.startsWith(unknown)) << told.toStdString();
    EXPECT_TRUE(told.endsWith(notKnown + " The form shows the record as it is stored now.")) << told.toStdString();
    // The session ended before the server took the commit: nothing was stored, nor sent again.
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");
    EXPECT_FALSE(form.connection->IsEditingRow());
    EXPECT_EQ(form.txtComments->text(), "Morning run");

    // The next Done stores on the new connection.
    form.press("Edit");
    form.txtComments->setText("Typed again");
    form.press("Edit");
    EXPECT_EQ(recording->messages.size(), 1);
    EXPECT_EQ(db.stored(1, "comment").toString(), "Typed again");

    // A new record whose commit was under way stays in the form, stored once Done is pressed again.
    form.press("New");
    form.fillNewReading("New as the commit went out");
    arm(*database);
    form.press("Edit");
    ASSERT_EQ(recording->messages.size(), 2);
    told = recording->messages.constLast();
    EXPECT_TRUE(told.startsWith(unknown)) << told.toStdString();
    EXPECT_TRUE(told.endsWith(notKnown + " The form keeps the record; refresh the list to see whether it was stored "
                                         "before pressing Done again."))
        << told.toStdString();
    EXPECT_EQ(db.storedCount(), 3);
    EXPECT_TRUE(form.connection->IsNewRowPending());
    EXPECT_EQ(form.txtComments->text(), "New as the commit went out");
    form.press("Edit");
    EXPECT_EQ(recording->messages.size(), 2);
    EXPECT_EQ(db.storedCount(), 4);
    EXPECT_EQ(db.stored(form.connection->CurrentPrimaryKeyValue().toLongLong(), "comment").toString(),
              "New as the commit went out");
}

INSTANTIATE_TEST_SUITE_P(Servers, LostConnectionTest,
                         ::testing::Values(TrackingDatabase::PostgreSQL, TrackingDatabase::MySQL),
                         [](const auto& info) { return std::string(TrackingDatabase::name(info.param)); });

}  // namespace
