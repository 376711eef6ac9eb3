#include "battle/BattleScreen.h"

namespace {

iBattleScreen*& InstalledScreen() {
    static iBattleScreen* screen = nullptr;
    return screen;
}

}  // namespace

// Out of line so that each interface's table lives in one object file.
iBattleFieldScreen::~iBattleFieldScreen() = default;
iBattleControlsScreen::~iBattleControlsScreen() = default;
iBattleScreen::~iBattleScreen() = default;

iBattleScreen* BattleScreen() {
    return InstalledScreen();
}

iBattleScreen* InstallBattleScreen(iBattleScreen* screen) {
    iBattleScreen* previous = InstalledScreen();
    InstalledScreen() = screen;
    return previous;
}
