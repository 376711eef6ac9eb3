// The army exchange of computer players: the stacks of two army owners are pooled by
// creature type, ordered by their worth and dealt out again, the best to the first
// owner. A hero takes the best of a castle's garrison this way before it defends the
// castle, and a computer hero trades with the heroes and garrisons it meets.
#pragma once

#include <cstdint>

class iArmyOwner;

// What a pooled stack is worth: TOSS_BY_POWER counts its creatures' power, TOSS_BY_SPEED
// weighs that by half the creature's speed. TOSS_KEEP_ONE leaves the second owner one
// creature when a limit took everything.
enum TossFlags : uint32_t {
    TOSS_BY_POWER = 1,
    TOSS_BY_SPEED = 2,
    TOSS_KEEP_ONE = 4,
};

// Pools both armies (first's slot 0, second's slot 0, first's slot 1, ...), merges
// stacks of one type and deals them out again in order of worth. With limit 0 the first
// owner takes up to six stacks and the second the rest; with a limit the first takes
// stacks while its army's power stays below the limit, the second everything after.
// Either owner may be null: nothing changes then.
void TossArmies(iArmyOwner* first, iArmyOwner* second, uint32_t flags, uint32_t limit);
