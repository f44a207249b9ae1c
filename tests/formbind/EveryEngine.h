#pragma once

#include "tests/formbind/TrackingDatabase.h"

#include <gtest/gtest.h>
#include <string>

// Runs a test suite whose parameter is a TrackingDatabase::Kind on SQLite, PostgreSQL and
// MariaDB, each run named after its engine.
#define RUN_ON_EVERY_ENGINE(Suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(                                                                                  \
        Databases, Suite,                                                                                      \
        ::testing::Values(TrackingDatabase::SQLite, TrackingDatabase::PostgreSQL, TrackingDatabase::MySQL),   \
        [](const auto& info) { return std::string(TrackingDatabase::name(info.param)); })
