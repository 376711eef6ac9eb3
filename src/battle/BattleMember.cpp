#include "battle/BattleMember.h"

#include "world/Hero.h"

iBattleMember::~iBattleMember() = default;

bool iBattleMember::CasterHasArtifact(ART_TYPE type) const {
    (void)type;
    // Heroes carry no equipment container yet, so no artifact of a side counts.
    return false;
}
