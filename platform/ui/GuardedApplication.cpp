#include "platform/ui/GuardedApplication.h"

#include "platform/Exceptions.h"
#include "platform/ui/UiServices.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const VantrelException& e) {
        ui::services().messageBox(QStringLiteral("Error: ") + e.Message());
    } catch (const std::exception& e) {
        ui::services().messageBox(QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        ui::services().messageBox(QStringLiteral("Error: An unexpected failure stopped the last action."));
    }
    return false;
}
