/*
 * Holds the creature table and the two helpers that blank it and recognise a blank row.
 */
#include "core/CreatureDesc.h"

CREAT_DESCRIPTOR CREAT_DESC[CREAT_COUNT];

void ResetCreatureDescriptors() {
    for (CREAT_DESCRIPTOR& row : CREAT_DESC) row = CREAT_DESCRIPTOR();
}

// Lists the fields by hand, so a field added to CREAT_DESCRIPTOR needs its test here too;
// otherwise a row with just that field filled passes as empty.
bool IsEmptyRow(const CREAT_DESCRIPTOR& r) {
    const auto& s = r.sounds;
    return r.level == 0 && r.nation == 0 && r.attack == 0 && r.defence == 0 && r.speed == 0 && r.size == 0 &&
           r.transtype == 0 && r.shots == 0 && r.hp == 0 && r.mindamage == 0 && r.maxdamage == 0 &&
           r.buycost.IsZero() && r.upgradecost.IsZero() && r.growth == 0 && r.powerindex == 0 && r.perks == 0 &&
           r.sprite.Empty() && r.moveanimtype == 0 && r.ammo.type == 0 && r.ammo.sprite.Empty() && r.ammo.frames == 0 &&
           r.ammo.offset4x == iPoint() && s.walk.empty() && s.attack.empty() && s.shoot.empty() && s.gethit.empty() &&
           s.dead.empty() && s.teleport_begin.empty() && s.teleport_end.empty();
}
