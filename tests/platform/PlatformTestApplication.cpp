/*
 * Supplies a GuardedApplication as the application object for the platform tests.
 */
#include "platform/ui/GuardedApplication.h"
#include "tests/support/TestMain.h"

QApplication* createTestApplication(int& argc, char** argv) { return new GuardedApplication(argc, argv); }
