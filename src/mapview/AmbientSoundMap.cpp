/*
 * Gives map cells a sound name and keeps the loops playing around a point in step with those
 * names. Init sizes the cells from the world and calls Update, which fills them in two passes,
 * first the ground row by row and then the constructions on top. SetupEnvSounds reads the cells
 * near a point, stops what is no longer there, starts what is new and adjusts the volume of the
 * rest. The list of playing sounds carries over between calls, so a sound still in reach runs on
 * without a restart.
 */
#include "mapview/AmbientSoundMap.h"

#include <algorithm>
#include <cstdlib>

#include "catalogue/ItemMgr.h"
#include "core/Random.h"
#include "core/SoundDesc.h"
#include "objects/MapItemKinds.h"
#include "objects/OwnCnst.h"
#include "objects/VisCnst.h"
#include "resources/Avatars.h"
#include "resources/MusicMgr.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace {

// By distance, 0 .. iAmbientSoundMap::kReach.
constexpr float kVolumes[] = {0.25f, 0.20f, 0.12f, 0.06f, 0.03f};

const iWideString kCampfireSound(L"ambient/ambient_campfire");

// One pick of the sound generator; empty, with no draw, for an empty list.
iWideString RandomOf(const std::vector<iWideString>& names) {
    if (names.empty()) return iWideString();
    return names[gRand.Rand() % names.size()];
}

}  // namespace

iAmbientSoundMap::~iAmbientSoundMap() {
    Cleanup();
}

// The table has five entries for distances 0 to 4, so it must grow with kReach; a larger reach
// alone would read past its end.
float iAmbientSoundMap::VolumeAt(int distance) {
    if (distance < 0 || distance > kReach) return 0.0f;
    return kVolumes[distance];
}

void iAmbientSoundMap::Init(iGameWorld* world) {
    iSoundMap::Init(world);
    m_cells.Cleanup();
    if (world) m_cells.Init(world->GetWidth(), world->GetHeight());
    Update();
}

void iAmbientSoundMap::Cleanup() {
    iSoundMap::Cleanup();
    m_cells.Cleanup();
}

iWideString iAmbientSoundMap::CellSound(const iPoint& cell) const {
    if (!m_cells.IsValidPos(cell.x, cell.y)) return iWideString();
    return m_cells.GetAt(cell.x, cell.y);
}

// An empty name leaves the cells alone even with overwrite, so a silent avatar erases nothing.
// Cover cells beyond the map edge are skipped one by one.
void iAmbientSoundMap::spreadOverAvatar(uint16_t index, const iWideString& name, const iPoint& origin, bool overwrite) {
    const iAvatar* avatar = ItemMgr().AvatarMgr().Find(index);
    if (!avatar || name.Empty()) return;
    for (const iAvatar::iPassModEntry& cover : avatar->PassMods()) {
        const int x = origin.x + cover.ox;
        const int y = origin.y + cover.oy;
        if (!m_cells.IsValidPos(x, y)) continue;
        iWideString& cell = m_cells.GetAt(x, y);
        if (overwrite || cell.Empty()) cell = name;
    }
}

// One pick is made for each avatar entry, so the cells it covers share a name; where entries
// overlap, the later one stays.
template <class Cnst>
void iAmbientSoundMap::spreadConstruction(const Cnst& cnst) {
    const auto* proto = cnst.Proto();
    if (!proto) return;
    for (const iAvatarsHolder::iAvatarEntry& entry : proto->Avatars()) {
        const iAvatar* avatar = ItemMgr().AvatarMgr().Find(entry.aid);
        if (!avatar) continue;
        const iWideString name = avatar->AmbientSounds().getRandom();
        spreadOverAvatar(entry.aid, name, iPoint(cnst.Pos().x + entry.ox, cnst.Pos().y + entry.oy), true);
    }
}

void iAmbientSoundMap::Update() {
    iGameWorld* world = World();
    if (!world || m_cells.GetWidth() <= 0) return;
    const iAvatarMgr& avatars = ItemMgr().AvatarMgr();
    for (int y = 0; y < m_cells.GetHeight(); ++y) {
        for (int x = 0; x < m_cells.GetWidth(); ++x) {
            if (!world->IsValidPos(x, y)) continue;
            const iCell& cell = world->GetAt(x, y);
            const SURF_TYPE surface = cell.Surf(iCell::TOP_LEFT);
            // A uniform cell sounds of its terrain, over a decoration's sound that reached
            // it from a cell before; a terrain without sounds erases nothing.
            if (cell.Surf(iCell::TOP_RIGHT) == surface && cell.Surf(iCell::BOTTOM_RIGHT) == surface &&
                cell.Surf(iCell::BOTTOM_LEFT) == surface) {
                const iWideString pick = SURF_AMBIENT_SOUNDS[surface].getRandom();
                if (!pick.Empty()) m_cells.GetAt(x, y) = pick;
            }
            // The avatar word as the renderer reads it: 0 and 0xFFFF are nothing, and an
            // index the catalogue lacks plays nothing either.
            if (cell.HasDecoration()) {
                // Fills silent cells only. A decoration at (5,5) that also covers (4,5) and (6,5)
                // reaches (4,5) if the scan left it silent; at (6,5) its name holds until that
                // cell's own terrain picks a sound.
                if (const iAvatar* avatar = avatars.Find(cell.avatar))
                    spreadOverAvatar(cell.avatar, avatar->AmbientSounds().getRandom(), iPoint(x, y), false);
            } else if (cell.HasPathElement() && cell.PathElementIdx() < ItemMgr().PathElCount()) {
                iWideString& name = m_cells.GetAt(x, y);
                if (name.Empty()) name = RandomOf(ItemMgr().getPathElProto(cell.PathElementIdx())->AmbientSounds());
            }
            // Comes last for the cell, so a campfire names only a cell still silent. The cast
            // gives null for a null object as for one of another kind.
            iWideString& name = m_cells.GetAt(x, y);
            if (name.Empty() && dynamic_cast<const iMapItem_CampFire*>(world->CellObjects().GetAt(x, y)))
                name = kCampfireSound;
        }
    }
    // The constructions' own sounds win over what the ground gave.
    for (const auto& cnst : world->VisCnsts()) spreadConstruction(*cnst);
    // Each spread overwrites, so on shared cells these replace the names from VisCnsts, and the
    // players' constructions replace both.
    for (const auto& cnst : world->OwnCnsts()) spreadConstruction(*cnst);
    for (const auto& player : world->Players())
        for (const auto& cnst : player->Ownerables()) spreadConstruction(*cnst);
}

void iAmbientSoundMap::SetupEnvSounds(const iPoint& point) {
    iGameWorld* world = World();
    if (!world || m_cells.GetWidth() <= 0) return;
    // A point off the map leaves the music as it is, but map cells within its reach are still
    // gathered below.
    if (world->IsValidPos(point.x, point.y))
        gMusicMgr.fadeToMusic(SURF_MUSIC[world->GetAt(point.x, point.y).Surf(iCell::TOP_LEFT)].getRandom(), true);

    std::vector<iSndEnvItem> found;
    // Clamped to the map: with point.x at 2 on a wide map the columns run from 0 to 6.
    const int x0 = std::max(0, point.x - kReach), x1 = std::min(m_cells.GetWidth() - 1, point.x + kReach);
    const int y0 = std::max(0, point.y - kReach), y1 = std::min(m_cells.GetHeight() - 1, point.y + kReach);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const iWideString& name = m_cells.GetAt(x, y);
            if (name.Empty()) continue;
            const auto distance = static_cast<uint16_t>(std::max(std::abs(x - point.x), std::abs(y - point.y)));
            const auto known = std::find_if(found.begin(), found.end(),
                                            [&name](const iSndEnvItem& item) { return item.name == name; });
            if (known == found.end())
                found.push_back(iSndEnvItem{name, distance, kNoSound});
            else
                known->distance = std::min(known->distance, distance);
        }
    }

    // Out of reach now: stopped.
    std::erase_if(m_envSounds, [&found](const iSndEnvItem& playing) {
        // Items compare by name alone, so a match is found although those in found carry no sound
        // id.
        if (std::find(found.begin(), found.end(), playing) != found.end()) return false;
        gSfxMgr.stopSound(playing.id);
        return true;
    });
    for (const iSndEnvItem& item : found) {
        const auto playing = std::find(m_envSounds.begin(), m_envSounds.end(), item);
        if (playing == m_envSounds.end()) {
            const SoundId id = gSfxMgr.playSound(item.name, true);
            if (id == kNoSound) continue;
            m_envSounds.push_back(iSndEnvItem{item.name, item.distance, id});
            gSfxMgr.setVolume(id, VolumeAt(item.distance));
        } else if (playing->distance != item.distance) {
            // The stored distance spares a volume call when nothing changed; going from 3 to 1
            // raises 0.06 to 0.20.
            playing->distance = item.distance;
            gSfxMgr.setVolume(playing->id, VolumeAt(item.distance));
        }
    }
}

// The cell names stay, so the next SetupEnvSounds starts the sounds in reach afresh.
void iAmbientSoundMap::ResetEnvSounds() {
    for (const iSndEnvItem& item : m_envSounds) gSfxMgr.stopSound(item.id);
    m_envSounds.clear();
}
