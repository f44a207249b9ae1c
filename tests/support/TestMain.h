#pragma once

#include <QApplication>

// Each test executable creates the application object of its layer.
QApplication* createTestApplication(int& argc, char** argv);
