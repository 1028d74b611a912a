// The Bank Manager's contents window.

#include "app/application.h"
#include "bankmanager/ui/zod_prop.h"
#include "shell/main_window.h"

namespace velmoray {

void Application::RegisterContentsWindow() {
    Window->Windows().AddFactory("ZOD_Prop", [this] {
        return new ZOD_Prop([this] { return BankManager.Current(); }, Window.get());
    });
}

}  // namespace velmoray
