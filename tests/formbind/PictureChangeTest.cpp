// A dropped picture is the user's change unless it is the stored picture up to the noise of JPEG
// encoding, by one rule for Undo, the unsaved-changes question and the write: a picture a person
// sees as different is stored, the stored one dropped again leaves the stored bytes as they are.
#include "formbind/controls/ImageViewer.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"

#include <QBuffer>
#include <QMimeData>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace FormBind;

namespace {

QByteArray jpeg(const QImage& image, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

QImage encodedAndRead(const QImage& image) { return QImage::fromData(jpeg(image)); }

QImage flat(QColor colour, QImage::Format format = QImage::Format_RGB32) {
    QImage image(16, 16, format);
    image.fill(colour);
    return image;
}

// A column keeps no transparency: what it stores of such a picture is its colours.
QImage seeThrough(QColor colour) { return flat(colour, QImage::Format_ARGB32); }

// A photograph's kind of picture: gradients, grain, and the sharp edges of a coloured shape.
QImage busy() {
    QImage image(48, 40, QImage::Format_RGB32);
    std::mt19937 random(41);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(4 * x + int(random() % 24), 5 * y + int(random() % 24), 120 + int(random() % 40)));
    QPainter painter(&image);
    painter.fillRect(QRect(10, 12, 17, 11), QColor(230, 200, 20));
    return image;
}

// A shift of each colour value, in levels.
struct Cast {
    int red = 0, green = 0, blue = 0;
};
const Cast kRedUpBlueDown{30, 0, -30};

// A grainy photograph: a gradient under grain of 64 to 128 levels in each colour value, its colours
// moved by `cast`.
QImage grainy(int grain, Cast cast = {}) {
    QImage image(64, 48, QImage::Format_RGB32);
    std::mt19937 random(7);
    const auto value = [&](int base, int shift) {
        return std::clamp(base + int(random() % grain) - grain / 2 + shift, 0, 255);
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(value(70 + x, cast.red), value(80 + y, cast.green), value(170 - x, cast.blue)));
    return image;
}

QImage withSpot(QImage image, QRect spot = QRect(30, 5, 6, 6)) {
    QPainter painter(&image);
    painter.fillRect(spot, Qt::white);
    return image;
}

// The picture's colours with every pixel as see-through as `alpha` says.
QImage seeThroughCopy(QImage image, int alpha) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            image.setPixel(x, y, qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha));
        }
    return image;
}

struct Drop {
    const char* what;
    QByteArray stored;
    QImage dropped;
    bool changed;
};

void PrintTo(const Drop& drop, std::ostream* out) { *out << drop.what; }

class PictureChangeTest : public ::testing::TestWithParam<Drop> {
protected:
    PictureChangeTest() {
        db.database->ExecuteSQL("ALTER TABLE tracking ADD COLUMN photo BLOB");
        db.database->ExecuteSQL("UPDATE tracking SET photo = ? WHERE id = 1", {GetParam().stored});
        photo = window.add<ImageViewer>("imgPhoto", "photo");
    }

    void editAndDrop() {
        window.press("Edit");
        QMimeData item;
        item.setImageData(GetParam().dropped);
        photo->Event_DropObject(&item, Qt::CopyAction);
    }

    ScopedRecordingUi ui;
    TrackingDatabase db{TrackingDatabase::SQLite, TrackingDatabase::sampleReadings()};
    ValueControlWindow window{db.database};
    ImageViewer* photo;
};

TEST_P(PictureChangeTest, CountsAlikeForUndoTheQuestionAndTheWrite) {
    const Drop drop = GetParam();
    ASSERT_TRUE(window.open());
    ASSERT_TRUE(photo->CurrentImage);
    editAndDrop();
    EXPECT_EQ(window.segmentEnabled("Undo"), drop.changed);

    window.list->setSelectedRowIndex(1);  // a question is answered Cancel
    EXPECT_EQ(ui->questions.size(), drop.changed ? 1 : 0);
    if (!drop.changed) {
        window.list->setSelectedRowIndex(0);
        editAndDrop();
    }
    ASSERT_TRUE(window.connection->IsEditingRow());
    window.press("Edit");
    const QByteArray stored = db.stored(1, "photo").toByteArray();
    if (drop.changed) EXPECT_EQ(stored, jpeg(drop.dropped));
    else EXPECT_EQ(stored, drop.stored);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Drops, PictureChangeTest,
    ::testing::Values(Drop{"TheStoredPictureAsDrawn", jpeg(busy()), busy(), false},
                      Drop{"TheStoredPictureAsRead", jpeg(busy()), encodedAndRead(busy()), false},
                      Drop{"TheStoredPictureEncodedOnceMore", jpeg(busy()), encodedAndRead(encodedAndRead(busy())),
                           false},
                      Drop{"ThePictureStoredAtAFinerQuality", jpeg(busy(), 95), busy(), false},
                      Drop{"AnotherFlatColour", jpeg(flat(QColor(200, 0, 0))), flat(QColor(160, 30, 30)), true},
                      Drop{"AnotherColourHalfSeeThrough", jpeg(flat(QColor(200, 0, 0))),
                           seeThrough(QColor(160, 30, 30, 128)), true},
                      Drop{"AnotherColourWhollySeeThrough", jpeg(flat(QColor(200, 0, 0))),
                           seeThrough(QColor(120, 40, 40, 0)), true},
                      Drop{"TheStoredPictureWithASpotPaintedOver", jpeg(busy()), withSpot(busy()), true},
                      // The transparency the encoding drops is no noise to hide a spot in.
                      Drop{"TheStoredPictureSeeThroughWithASpotPaintedOver", jpeg(busy()),
                           withSpot(seeThroughCopy(busy(), 40), QRect(30, 5, 2, 2)), true},
                      Drop{"AGrainyPhotographAsDrawn", jpeg(grainy(128)), grainy(128), false},
                      Drop{"AGrainyPhotographAsRead", jpeg(grainy(128)), encodedAndRead(grainy(128)), false},
                      Drop{"AGrainyPhotographWithAColourCast", jpeg(grainy(64)), grainy(64, kRedUpBlueDown), true},
                      Drop{"AGrainierPhotographWithAColourCast", jpeg(grainy(128)), grainy(128, kRedUpBlueDown), true}),
    [](const ::testing::TestParamInfo<Drop>& info) { return std::string(info.param.what); });

}  // namespace
