/*
 * Checks that failures thrown from event handlers and drawing hooks become shown messages while
 * the program keeps running, and that pictures are loaded once and shared by name. Each boundary
 * test installs a ScopedRecordingUi and compares its messages list, each entry being the failure's
 * text after "Error: ". The drawing test paints, checks that nothing was shown yet, and only then
 * handles the posted events. The picture tests compare PictureCache::loadCount before and after
 * lookups inside a TempHome.
 */
#include "platform/Exceptions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CellBackgroundDelegate.h"
#include "platform/ui/PaintedHeaderView.h"
#include "platform/ui/PictureCache.h"
#include "platform/ResourcesFolder.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TempHome.h"
#include "tests/support/Wait.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(EventBoundaryTest, AnExceptionFromAnEventHandlerIsShownAndTheProgramGoesOn) {
    ScopedRecordingUi ui;
    // Both handlers throw at zero delay, and both messages are expected in this order, so the
    // first failure must not keep the loop from running the second.
    QTimer::singleShot(0, [] { throw DatabaseException(5, "database is locked"); });
    QTimer::singleShot(0, [] { throw std::runtime_error("plain failure"); });
    bool laterRan = false;
    // This timer is due after the two failing ones, so it only runs if the loop went on past both
    // throws.
    QTimer::singleShot(5, [&] { laterRan = true; });
    EXPECT_TRUE(waitUntil([&] { return laterRan; }));
    EXPECT_EQ(ui->messages, (QStringList{"Error: database is locked", "Error: plain failure"}));
}

// Each hook an owner draws with: a failure is shown once, after the painting and not from
// inside it, however often the control paints again.
TEST(DrawingBoundaryTest, AFailingDrawingHookIsShownOnceAfterThePainting) {
    ScopedRecordingUi ui;
    Canvas canvas;
    canvas.resize(40, 20);
    canvas.Paint = [](QPainter&, QSize) { throw DatabaseException(5, "database is locked"); };

    QTableView table;
    QStandardItemModel model(2, 2);
    table.setModel(&model);
    table.resize(200, 100);
    auto* header = new PaintedHeaderView(&table);
    header->PaintHeaderContent = [](QPainter&, QSize, int) -> bool { throw std::runtime_error("header failed"); };
    table.setHorizontalHeader(header);
    auto* cells = new CellBackgroundDelegate(&table);
    cells->PaintCellBackground = [](QPainter&, QSize, int, int) -> bool { throw IOException("cell failed"); };
    table.setItemDelegate(cells);

    // Painting twice makes every hook fail twice, and only three messages are expected, so a
    // repeated failure is shown once.
    for (int paint = 0; paint < 2; ++paint) {
        canvas.grab();
        table.grab();
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('\n').toStdString();
    ASSERT_TRUE(handlePostedEvents());
    QStringList shown = ui->messages;
    // The test does not fix the order in which the three failures are shown, so it sorts them
    // first.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Error: cell failed", "Error: database is locked", "Error: header failed"}));
}

TEST(PictureCacheTest, APictureIsLoadedOnceAndShared) {
    TempHome home;
    const int before = PictureCache::loadCount();
    Picture first = PictureCache::named("editicon");
    Picture second = PictureCache::named("editicon");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(PictureCache::loadCount(), before + 1);
    EXPECT_EQ(PictureCache::named("fitness200")->size(), QSize(200, 200));
}

TEST(PictureCacheTest, AMissingPictureGivesNoneAndIsTriedAgain) {
    TempHome home;
    const int before = PictureCache::loadCount();
    EXPECT_EQ(PictureCache::named("nosuchpicture"), nullptr);
    EXPECT_EQ(PictureCache::named("nosuchpicture"), nullptr);
    // A miss is not kept, so each of the two lookups loads again.
    EXPECT_EQ(PictureCache::loadCount(), before + 2);
    // Names are exact: the file is "editicon.png".
    EXPECT_EQ(PictureCache::named("EditIcon"), nullptr);
}

}  // namespace
