#include "platform/ui/UiServices.h"

namespace ui {

namespace {
std::unique_ptr<UiServices>& current() {
    static std::unique_ptr<UiServices> instance = makeQtServices();
    return instance;
}
}  // namespace

UiServices& services() { return *current(); }

std::unique_ptr<UiServices> install(std::unique_ptr<UiServices> replacement) {
    std::swap(current(), replacement);
    return replacement;
}

}  // namespace ui
