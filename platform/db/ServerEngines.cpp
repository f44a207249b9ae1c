/*
 * One process-wide map from class name to factory: add stores or replaces an entry, create calls
 * the stored one.
 */
#include "platform/db/ServerEngines.h"

#include <QHash>

namespace ServerEngines {

namespace {

QHash<QString, Factory>& factories() {
    // Built on first use, so an add made during static initialization finds it ready.
    static QHash<QString, Factory> added;
    return added;
}

}  // namespace

void add(const QString& className, Factory create) { factories().insert(className, std::move(create)); }

std::shared_ptr<ServerDatabase> create(const QString& className) {
    const Factory factory = factories().value(className);
    return factory ? factory() : nullptr;
}

}  // namespace ServerEngines
