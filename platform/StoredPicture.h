#pragma once

#include "platform/Picture.h"

#include <QByteArray>

// A picture as a column keeps it: JPEG at the encoder's default quality, which moves its pixels a
// little, the more where the picture is busy.
namespace StoredPicture {

// The bytes a column stores for the picture.
QByteArray encoded(const QImage& picture);

// Whether `candidate` is `stored` (as a column gave it back) up to the noise of JPEG encoding: in
// every block of 8 by 8 pixels, JPEG's own unit, their squared distance is at most twice what
// encoding each of them again moves it, and three levels a colour value more; and in every block of
// 16 by 16, the unit JPEG keeps colour by, the mean of each colour value moves at most twice what
// encoding moves it, and four levels more. Only the colours count: a column keeps no transparency.
// So a picture and its encoding, or the encoding of that again, are the same; a picture a person
// sees as different, a flat colour a few tens of levels away, a spot painted over, or a colour cast
// over a grainy photograph (whose grain lets the pixels move far) included, is not.
bool sameUpToEncoding(const Picture& candidate, const Picture& stored);

}  // namespace StoredPicture
