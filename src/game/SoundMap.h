// The ambient sound map of the running game, owned by the game object: it binds to the
// world when a game is loaded, gives the hero step sounds of a surface and plays the
// environment sounds around the viewed cell. The step sounds come from the sound-map
// data; the environment sounds are the map view's (its sound map derives from this one
// and is installed on the game object), so a run without a view plays none.
#pragma once

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"

class iGameWorld;

class iSoundMap {
public:
    iSoundMap() = default;
    iSoundMap(const iSoundMap&) = delete;
    iSoundMap& operator=(const iSoundMap&) = delete;
    virtual ~iSoundMap() = default;

    // Binds to the world of a loaded game.
    virtual void Init(iGameWorld* world) { m_pWorld = world; }
    // Stops the environment sounds and forgets the world.
    virtual void Cleanup() {
        ResetEnvSounds();
        m_pWorld = nullptr;
    }
    // The environment sounds for the cell: those of the cells around it start, stop and
    // change volume with distance.
    virtual void SetupEnvSounds(const iPoint& cell) { (void)cell; }
    virtual void ResetEnvSounds() {}

    // A random step sound of the surface (one draw of the sound generator; none for an
    // empty list); on a road, the sound of DIRT. Empty for a surface outside the table.
    iWideString GetHeroMovSound(SURF_TYPE surface, bool road) const;

    iGameWorld* World() const { return m_pWorld; }

private:
    iGameWorld* m_pWorld = nullptr;
};
