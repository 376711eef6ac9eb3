#include "battle/BattleWrapper.h"

// Out of line so that the driver's table lives in one object file.
iBattleWrapper::~iBattleWrapper() = default;
