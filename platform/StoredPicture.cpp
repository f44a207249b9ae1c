#include "platform/StoredPicture.h"

#include <QBuffer>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace StoredPicture {

namespace {

constexpr int BlockSide = 8;
// The squared distance per colour value that counts as no change beyond the encoding's own: three levels.
constexpr qint64 AllowedPerValue = 3 * 3;
// JPEG keeps a picture's colour by blocks of 16 by 16 pixels: the mean colour of such a block moves
// by little more than the clipping of its values at 0 and 255 moves it. A block of fewer pixels (a
// picture less than half a block high or wide) has too few to tell by.
constexpr int ColourBlockSide = 16;
constexpr int ColourBlockLeast = ColourBlockSide * ColourBlockSide / 2;
// How far a block's mean colour value may move beyond what encoding moves it: a few levels.
constexpr qint64 AllowedMeanShift = 4;

QImage asArgb(const QImage& picture) { return picture.convertToFormat(QImage::Format_ARGB32); }

// A picture's colours as it stands and as its encoding gives it back.
struct Forms {
    QImage asItStands;
    QImage encodedAndRead;
};

// A comparison runs on every keystroke of an edit: the last two pictures' forms are kept while the
// pictures live, those of the candidate and of the stored one.
Forms formsOf(const Picture& picture) {
    struct Kept {
        std::weak_ptr<const QImage> picture;
        Forms forms;
    };
    thread_local std::array<Kept, 2> kept;
    for (const Kept& each : kept)
        if (each.picture.lock() == picture) return each.forms;
    kept[1] = std::move(kept[0]);
    kept[0] = {picture, {asArgb(*picture), asArgb(QImage::fromData(encoded(*picture)))}};
    return kept[0].forms;
}

// Of the colours alone: JPEG keeps no transparency, so a column stores a see-through picture's
// colours as they are. Counted in, the transparency that encoding drops would pass for noise
// large enough to hide another colour.
qint64 squaredDistance(QRgb a, QRgb b) {
    const auto squared = [](int d) { return qint64(d) * d; };
    return squared(qRed(a) - qRed(b)) + squared(qGreen(a) - qGreen(b)) + squared(qBlue(a) - qBlue(b));
}

// The sums of a block's red, green and blue values.
std::array<qint64, 3> colourSums(const QImage& picture, const QRect& block) {
    std::array<qint64, 3> sums{};
    for (int y = block.top(); y <= block.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = block.left(); x <= block.right(); ++x) {
            sums[0] += qRed(line[x]);
            sums[1] += qGreen(line[x]);
            sums[2] += qBlue(line[x]);
        }
    }
    return sums;
}

// Whether the mean colour of some block of `a` stands further from `b`'s than a few levels beyond
// what encoding each of them moves it: a cast a person sees, however grainy the pictures are. Each
// block is whole, those at the right and bottom edges moved inwards.
bool meanColourMoved(const QImage& a, const QImage& aAgain, const QImage& b, const QImage& bAgain) {
    const int width = std::min(ColourBlockSide, a.width()), height = std::min(ColourBlockSide, a.height());
    const qint64 pixels = qint64(width) * height;
    if (pixels < ColourBlockLeast) return false;
    for (int top = 0; top < a.height(); top += height) {
        for (int left = 0; left < a.width(); left += width) {
            const QRect block(std::min(left, a.width() - width), std::min(top, a.height() - height), width, height);
            const auto p = colourSums(a, block), pAgain = colourSums(aAgain, block);
            const auto q = colourSums(b, block), qAgain = colourSums(bAgain, block);
            for (size_t value = 0; value < p.size(); ++value) {
                const qint64 encodingShift = std::abs(p[value] - pAgain[value]) + std::abs(q[value] - qAgain[value]);
                if (std::abs(p[value] - q[value]) > 2 * encodingShift + AllowedMeanShift * pixels) return true;
            }
        }
    }
    return false;
}

}  // namespace

QByteArray encoded(const QImage& picture) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return jpeg;
}

bool sameUpToEncoding(const Picture& candidate, const Picture& stored) {
    if (!candidate || !stored || candidate->isNull() || stored->isNull()) return false;
    if (candidate->size() != stored->size()) return false;
    const auto [a, aAgain] = formsOf(candidate);
    const auto [b, bAgain] = formsOf(stored);
    if (aAgain.size() != a.size() || bAgain.size() != b.size()) return false;
    if (meanColourMoved(a, aAgain, b, bAgain)) return false;
    for (int top = 0; top < a.height(); top += BlockSide) {
        for (int left = 0; left < a.width(); left += BlockSide) {
            const int bottom = std::min(top + BlockSide, a.height());
            const int right = std::min(left + BlockSide, a.width());
            qint64 apart = 0, encodingNoise = 0;
            for (int y = top; y < bottom; ++y) {
                const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
                const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
                const auto* pAgain = reinterpret_cast<const QRgb*>(aAgain.constScanLine(y));
                const auto* qAgain = reinterpret_cast<const QRgb*>(bAgain.constScanLine(y));
                for (int x = left; x < right; ++x) {
                    apart += squaredDistance(p[x], q[x]);
                    encodingNoise += squaredDistance(p[x], pAgain[x]) + squaredDistance(q[x], qAgain[x]);
                }
            }
            const qint64 values = qint64(bottom - top) * (right - left) * 3;
            if (apart > 2 * encodingNoise + AllowedPerValue * values) return false;
        }
    }
    return true;
}

}  // namespace StoredPicture
