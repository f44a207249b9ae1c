/*
 * Registers two named factories with ServerEngines; each call of a factory makes a new shared
 * engine.
 */
#include "platform/db/AllServerEngines.h"

#include "platform/db/MySQLCommunityServer.h"
#include "platform/db/PostgreSQLDatabase.h"
#include "platform/db/ServerEngines.h"

void addAllServerEngines() {
    ServerEngines::add(QStringLiteral("MySQLCommunityServer"), [] { return std::make_shared<MySQLCommunityServer>(); });
    ServerEngines::add(QStringLiteral("PostgreSQLDatabase"), [] { return std::make_shared<PostgreSQLDatabase>(); });
}
