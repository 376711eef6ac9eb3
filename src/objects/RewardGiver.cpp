#include "objects/RewardGiver.h"

// Out of line so that the giver's table lives in one object file.
RewardGiver::~RewardGiver() = default;
