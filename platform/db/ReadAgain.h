#pragma once

#include "platform/db/Database.h"
#include "platform/Exceptions.h"

// Runs `read`, a read that changes nothing; when it finds the server's connection lost, runs it once
// more, on the new connection the database opens for it. Not within a transaction, which went with
// the connection: what it read before would be gone. A second loss, or a server that cannot be
// reached again, is the caller's ServerConnectionLost.
template <typename Read>
auto readAgainAfterLoss(Database& database, Read&& read) -> decltype(read()) {
    if (database.InTransaction()) return read();
    try {
        return read();
    } catch (const ServerConnectionLost&) {
    }
    return read();
}
