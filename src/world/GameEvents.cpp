/*
 * Holds the one handler for hero changes and calls it on each notification, or does nothing
 * without one.
 */
#include "world/GameEvents.h"

#include <utility>

namespace {

HeroChangedListener& HeroChanged() {
    static HeroChangedListener listener;
    return listener;
}

}  // namespace

HeroChangedListener SetHeroChangedListener(HeroChangedListener listener) {
    return std::exchange(HeroChanged(), std::move(listener));
}

void NotifyHeroChanged(iHero* hero) {
    if (HeroChanged()) HeroChanged()(hero);
}
