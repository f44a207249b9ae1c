#include "tests/support/TestMain.h"

#include "platform/db/AllServerEngines.h"

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv) {
    // Tests never open a real window or dialog.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests open the servers too, by name as well as by class.
    addAllServerEngines();
    std::unique_ptr<QApplication> app(createTestApplication(argc, argv));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
