// Lets the dialog registry open the account dialogs: the user menu, the profile, binding and password
// dialogs, the area picker, the language dialog, help and about.
#pragma once

struct ScreenContext;

namespace MinePages {
void install(const ScreenContext &context);
}
