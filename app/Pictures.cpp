/*
 * Gives each bundled picture an accessor that asks PictureCache for it by its name on every call,
 * so callers never spell the names themselves.
 */
#include "app/Pictures.h"

namespace Pictures {

Picture DonatePayPal() { return PictureCache::named(QStringLiteral("DonatePayPal")); }
Picture backicon() { return PictureCache::named(QStringLiteral("backicon")); }
Picture doneicon() { return PictureCache::named(QStringLiteral("doneicon")); }
Picture editicon() { return PictureCache::named(QStringLiteral("editicon")); }
Picture plusicon() { return PictureCache::named(QStringLiteral("plusicon")); }
Picture undoicon() { return PictureCache::named(QStringLiteral("undoicon")); }
Picture minusicon() { return PictureCache::named(QStringLiteral("minusicon")); }
Picture fitness200() { return PictureCache::named(QStringLiteral("fitness200")); }

}  // namespace Pictures
