// The ambient sound map of the adventure map: every cell gets at most one environment
// sound when a game is loaded (its terrain's, a decoration's or path element's, a
// campfire's, overwritten by the constructions'), and each time the game points it at a
// cell (the current hero's new place, a selected castle, the start of play) it loops the
// distinct sounds found within four cells, louder the nearer their closest cell, and
// fades the music to a track of that cell's terrain. The game object owns it in place
// of the plain sound map of a run without a view (iGame::SetSoundMap).
//
// Cell names are worked out once per load: later changes of the map do not change them.
// A sound the effects service cannot start is not remembered, so the next set-up tries
// it again.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "core/MapT.h"
#include "core/WideString.h"
#include "game/SoundMap.h"
#include "resources/SfxMgr.h"

class iAmbientSoundMap : public iSoundMap {
public:
    // How far the sounds reach, in cells (Chebyshev distance).
    static constexpr int kReach = 4;

    struct iSndEnvItem {
        iWideString name;
        uint16_t distance = 0;  // of the nearest cell carrying it, 0 .. kReach
        SoundId id = kNoSound;
        // Items are the same sound when their names are.
        bool operator==(const iSndEnvItem& other) const { return name == other.name; }
    };

    iAmbientSoundMap() = default;
    ~iAmbientSoundMap() override;

    // Binds to the world and works out every cell's sound.
    void Init(iGameWorld* world) override;
    // The cells' sounds anew from the world, rows first.
    void Update();
    void Cleanup() override;
    void SetupEnvSounds(const iPoint& cell) override;
    void ResetEnvSounds() override;

    // The volume of a sound whose nearest cell is that far away; 0 beyond the reach.
    static float VolumeAt(int distance);
    // The sound of a cell; empty for none or a cell off the map.
    iWideString CellSound(const iPoint& cell) const;
    const std::vector<iSndEnvItem>& EnvSounds() const { return m_envSounds; }

private:
    // The name goes to every cover cell of the avatar from the origin; with overwrite
    // also to cells that have one.
    void spreadOverAvatar(uint16_t avatar, const iWideString& name, const iPoint& origin, bool overwrite);
    // Every avatar of a construction's picture, overwriting what the cells hold.
    template <class Cnst>
    void spreadConstruction(const Cnst& cnst);

    std::vector<iSndEnvItem> m_envSounds;
    iMapT<iWideString> m_cells;
};
