#pragma once

#include "platform/db/ServerDatabase.h"

#include <QString>
#include <functional>
#include <memory>

// The server engines a program can open by class name ("PostgreSQLDatabase",
// "MySQLCommunityServer"). The core library knows none, so a program that never
// opens a server links no client library; one that does calls addAllServerEngines()
// (platform/db/AllServerEngines.h) once at start.
namespace ServerEngines {

using Factory = std::function<std::shared_ptr<ServerDatabase>()>;

// Makes `create` the way to a new database of the named class; a later call for the name replaces it.
void add(const QString& className, Factory create);
// A new, unconnected database of the named class, or nullptr when no engine of that name was added.
std::shared_ptr<ServerDatabase> create(const QString& className);

}  // namespace ServerEngines
