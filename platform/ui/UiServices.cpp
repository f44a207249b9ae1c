#include "platform/ui/UiServices.h"

#include "platform/ui/QtUiServices.h"

namespace ui {

namespace {
std::unique_ptr<UiServices>& current() {
    static std::unique_ptr<UiServices> instance = std::make_unique<QtUiServices>();
    return instance;
}
}  // namespace

UiServices& services() { return *current(); }

std::unique_ptr<UiServices> install(std::unique_ptr<UiServices> replacement) {
    std::swap(current(), replacement);
    return replacement;
}

}  // namespace ui
