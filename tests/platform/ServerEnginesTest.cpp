#include "platform/db/MySQLCommunityServer.h"
#include "platform/db/PostgreSQLDatabase.h"
#include "platform/db/ServerEngines.h"

#include <gtest/gtest.h>

namespace {

// The test program added every server engine at start; a name nobody added makes nothing.
TEST(ServerEnginesTest, EachAddedClassIsMadeByItsNameUnconnectedAndAnUnknownNameMakesNone) {
    const auto postgreSQL = ServerEngines::create("PostgreSQLDatabase");
    const auto mySQL = ServerEngines::create("MySQLCommunityServer");
    ASSERT_TRUE(dynamic_cast<PostgreSQLDatabase*>(postgreSQL.get()));
    ASSERT_TRUE(dynamic_cast<MySQLCommunityServer*>(mySQL.get()));
    EXPECT_FALSE(postgreSQL->IsConnected());
    EXPECT_NE(ServerEngines::create("PostgreSQLDatabase"), postgreSQL);  // a new one each time
    EXPECT_EQ(ServerEngines::create("postgresqldatabase"), nullptr);
    EXPECT_EQ(ServerEngines::create(QString()), nullptr);
}

}  // namespace
