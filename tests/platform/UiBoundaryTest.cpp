#include "platform/Exceptions.h"
#include "platform/ui/PictureCache.h"
#include "platform/ResourcesFolder.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TempHome.h"
#include "tests/support/Wait.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(EventBoundaryTest, AnExceptionFromAnEventHandlerIsShownAndTheProgramGoesOn) {
    ScopedRecordingUi ui;
    QTimer::singleShot(0, [] { throw DatabaseException(5, "database is locked"); });
    QTimer::singleShot(0, [] { throw std::runtime_error("plain failure"); });
    bool laterRan = false;
    QTimer::singleShot(5, [&] { laterRan = true; });
    EXPECT_TRUE(waitUntil([&] { return laterRan; }));
    EXPECT_EQ(ui->messages, (QStringList{"Error: database is locked", "Error: plain failure"}));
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
    EXPECT_EQ(PictureCache::loadCount(), before + 2);
    // Names are exact: the file is "editicon.png".
    EXPECT_EQ(PictureCache::named("EditIcon"), nullptr);
}

}  // namespace
