#include "platform/ui/HandlerBoundary.h"

#include "platform/Exceptions.h"
#include "platform/ui/UiServices.h"

#include <exception>

namespace ui {

QString currentFailureText() {
    try {
        throw;
    } catch (const VantrelException& e) {
        return QStringLiteral("Error: ") + e.Message();
    } catch (const std::exception& e) {
        return QStringLiteral("Error: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Error: An unexpected failure stopped the last action.");
    }
}

void reportCurrentFailure() { services().messageBox(currentFailureText()); }

}  // namespace ui
