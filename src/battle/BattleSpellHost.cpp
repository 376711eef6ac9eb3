#include "battle/BattleSpellHost.h"

// Out of line so that the interface's table lives in one object file.
iBattleSpellHost::~iBattleSpellHost() = default;
