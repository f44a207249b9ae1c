#pragma once

#include <QApplication>

// The application object that no exception may unwind through: an exception
// escaping an event handler, slot or deferred call is shown in a message box and
// the program keeps running.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
