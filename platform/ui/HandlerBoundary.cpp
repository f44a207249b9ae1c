/*
 * Builds a failure's text from the exception being handled and shows it in the shared UI services'
 * message box.
 */
#include "platform/ui/HandlerBoundary.h"

#include "platform/Exceptions.h"
#include "platform/ui/UiServices.h"

#include <exception>

namespace ui {

QString currentFailureText() { return QStringLiteral("Error: ") + failureMessage(std::current_exception()); }

void reportCurrentFailure() { services().messageBox(currentFailureText()); }

}  // namespace ui
