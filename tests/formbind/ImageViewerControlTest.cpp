// The image viewer taking dropped pictures and JPEG files.
#include "formbind/controls/ImageViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// A solid picture of one colour, so a test can tell from its size and a pixel which of several
// dropped pictures the viewer holds.
QImage filled(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Each test gets a 100 by 100 viewer that has been opened and then turned on, with every
// DropObject signal it emits recorded, item and action, in arrival order.
class ImageViewerDrops : public ::testing::Test {
protected:
    ImageViewerDrops() {
        viewer.resize(100, 100);
        viewer.Event_Opening();
        // Opening leaves the viewer off, as the first test checks, and an off viewer takes no
        // drop, so without this line every drop below would be refused.
        viewer.setEnabled(true);
        QObject::connect(&viewer, &ImageViewer::DropObject, [this](const QMimeData* item, Qt::DropAction action) {
            reported << item;
            actions << action;
        });
    }

    // QImage::save picks the file format from the name's suffix, so "photo.jpg" and "photo.png"
    // hold the same picture in two formats.
    QString file(const QString& name, const QImage& image) {
        const QString path = QDir(folder.path()).filePath(name);
        image.save(path);
        return path;
    }

    // A null picture or an empty path leaves that part out, so one call gives a picture, a file,
    // both or an empty item.
    std::unique_ptr<QMimeData> item(const QImage& picture, const QString& path = {}) {
        auto data = std::make_unique<QMimeData>();
        if (!picture.isNull()) data->setImageData(picture);
        if (!path.isEmpty()) data->setUrls({QUrl::fromLocalFile(path)});
        return data;
    }

    // Sends only the drag's entry and reports whether the viewer took it; no drop follows, so
    // nothing is shown or reported.
    bool accepted(const QMimeData& data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&viewer, &enter);
        return enter.isAccepted();
    }

    // Drags the item onto the viewer and drops it there when the viewer takes it.
    void drop(const QMimeData& data) {
        // As Qt does, a drop follows only an accepted entry, so a refused item never reaches the
        // drop handler.
        if (!accepted(data)) return;
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&viewer, &event);
    }

    QTemporaryDir folder;
    ImageViewer viewer;
    // The dropped items' addresses, which the tests compare but never read.
    QList<const QMimeData*> reported;
    QList<Qt::DropAction> actions;
};

TEST_F(ImageViewerDrops, OpeningDisablesTheViewerAndReadiesItForDropsBeforeTheOwnerHearsOfIt) {
    // A fresh viewer, not the fixture's opened one; both flags start opposite to what is expected,
    // so an Opening signal that never comes fails both checks.
    ImageViewer fresh;
    bool enabledAtOpening = true;
    bool dropsAtOpening = false;
    QObject::connect(&fresh, &ImageViewer::Opening, [&] {
        enabledAtOpening = fresh.isEnabled();
        dropsAtOpening = fresh.acceptDrops();
    });
    fresh.Event_Opening();
    EXPECT_FALSE(enabledAtOpening);
    EXPECT_TRUE(dropsAtOpening);
}

TEST_F(ImageViewerDrops, PicturesAndJpegFilesAreAcceptedAndNothingElse) {
    const QString jpeg = file("photo.jpg", filled(4, 4, Qt::red));
    const QString png = file("photo.png", filled(4, 4, Qt::red));
    EXPECT_TRUE(accepted(*item(filled(4, 4, Qt::red))));
    EXPECT_TRUE(accepted(*item({}, jpeg)));
    // The PNG file holds a readable picture yet is refused: of files, only JPEG ones are taken.
    EXPECT_FALSE(accepted(*item({}, png)));
    QMimeData text;
    text.setText("a reading");
    EXPECT_FALSE(accepted(text));
}

TEST_F(ImageViewerDrops, ADroppedPictureIsShownAndHeldAtItsOwnSize) {
    // Larger than the 100 by 100 viewer, so the size check shows the picture is kept unscaled.
    const auto data = item(filled(500, 400, Qt::blue));
    drop(*data);
    ASSERT_TRUE(viewer.CurrentImage);
    EXPECT_EQ(viewer.CurrentImage, viewer.Image());
    EXPECT_EQ(viewer.CurrentImage->size(), QSize(500, 400));
    EXPECT_EQ(viewer.CurrentImage->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(reported, QList<const QMimeData*>{data.get()});
    EXPECT_EQ(actions, QList<Qt::DropAction>{Qt::CopyAction});
    EXPECT_TRUE(viewer.HasValue());
}

TEST_F(ImageViewerDrops, AJpegFileShowsItsPictureAndAPictureWinsOverAFile) {
    const QString jpeg = file("photo.jpg", filled(30, 20, Qt::green));
    drop(*item({}, jpeg));
    ASSERT_TRUE(viewer.CurrentImage);
    EXPECT_EQ(viewer.CurrentImage->size(), QSize(30, 20));
    EXPECT_EQ(viewer.CurrentImage, viewer.Image());

    // This item holds both an 8 by 8 picture and the 30 by 20 JPEG; the 8 by 8 size shows the
    // picture was used.
    drop(*item(filled(8, 8, Qt::red), jpeg));
    EXPECT_EQ(viewer.CurrentImage->size(), QSize(8, 8));
}

TEST_F(ImageViewerDrops, AnItemWithoutAPictureEmptiesTheViewerAndIsStillReported) {
    const QString broken = QDir(folder.path()).filePath("broken.jpg");
    QFile junk(broken);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // A drag Qt offers with neither a picture nor a JPEG file never reaches the handler; the handler
    // itself is reached here.
    std::vector<std::unique_ptr<QMimeData>> items;
    items.push_back(std::make_unique<QMimeData>());
    items.back()->setText("a reading");
    items.push_back(item({}, broken));

    // Each round first drops a red picture so that the emptying is visible, and clears the record
    // so the count is this call's alone.
    for (const auto& data : items) {
        drop(*item(filled(8, 8, Qt::red)));
        ASSERT_TRUE(viewer.CurrentImage);
        reported.clear();
        viewer.Event_DropObject(data.get(), Qt::CopyAction);
        EXPECT_FALSE(viewer.CurrentImage);
        EXPECT_FALSE(viewer.Image());
        EXPECT_FALSE(viewer.HasValue());
        EXPECT_EQ(reported.size(), 1);
    }
}

TEST_F(ImageViewerDrops, ADisabledViewerTakesNoDrop) {
    viewer.setEnabled(false);
    drop(*item(filled(8, 8, Qt::red)));
    EXPECT_FALSE(viewer.CurrentImage);
    EXPECT_TRUE(reported.isEmpty());
}

}  // namespace
