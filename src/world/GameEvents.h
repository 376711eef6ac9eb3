// World events that the game object relays to the screens. The game object installs
// its handlers here; until it does (and in rules tests) the events go nowhere.
#pragma once

#include <functional>

class iHero;

using HeroChangedListener = std::function<void(iHero* hero)>;

// Installs the handler of "a hero changed" and returns the one it replaces.
HeroChangedListener SetHeroChangedListener(HeroChangedListener listener);
void NotifyHeroChanged(iHero* hero);
