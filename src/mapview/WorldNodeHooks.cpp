// What the world tells the view: a map loaded or unloaded, heroes stepping, hidden or
// teleported, objects vanishing, owners, fog, passability and digging; and the control
// of the running animations that hold the game.
#include <algorithm>

#include "catalogue/ItemMgr.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "game/DialogManager.h"
#include "mapview/MapAnimations.h"
#include "mapview/WorldNode.h"
#include "objects/OwnCnst.h"
#include "resources/Avatars.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SfxMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/TextureMgr.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Path.h"
#include "world/Player.h"

namespace {

constexpr const char* kGroup = "world_render";
constexpr float kFadeDuration = 1.0f;

// The pointer kinds the view asks for.
enum CursorKind : int32_t {
    kCursorOther = 0,
    kCursorAttack = 13,
    kCursorInteract = 14,
    kCursorMove = 15,
    kCursorDefault = 18,
};

void SetCursor(int32_t kind, uint8_t red, uint8_t green, uint8_t blue) {
    gSpriteFrameMgr.setCursor(static_cast<SpriteFrameMgr::CursorType>(kind), red, green, blue);
}

}  // namespace

// ---- Loading.

void iWorldNode::initRender() {
    LOG_INFO(kGroup, "Initializing overland renderer");
    SetScale(gDeviceMgr.DefaultMapZoom());
    // The lists are sized for the map; animations point into them and go first.
    deleteAllAnimations();
    m_renderLists.clear();
    m_objectCells.clear();
    m_renderListWidth = std::max(0, m_world.GetWidth());
    m_renderLists.resize(static_cast<size_t>(m_renderListWidth) *
                         static_cast<size_t>(std::max(0, m_world.GetHeight())));
    gSpriteMgr.cacheSprites();
    // The lists hold the atlases' GL names, which they get when they are uploaded.
    prepareOverlandTextures();
    gTextureMgr.cacheOverlandTextures();
    // Again, for the water atlas's sampling that the lists just set.
    prepareOverlandTextures();
    const std::vector<int32_t>& names = gTextureMgr.OverlandTextures(gResolutionMgr.CurrentScale());
    for (int shader = 0; shader < SHADER_COUNT; ++shader)
        SetShaderTextures(static_cast<SHADER_TYPE>(shader), std::vector<uint32_t>(names.begin(), names.end()));
}

void iWorldNode::onMapLoaded() {
    m_puzzleRendered = false;
    m_birdViewRendered = false;
    m_mapLoaded = true;
    // The old pictures go with the old map; the sprite showing one goes first.
    if (m_birdViewSprite) {
        m_birdViewSprite->RemoveFromParent();
        m_birdViewSprite.Reset();
    }
    m_puzzleTexture.reset();
    m_birdViewTexture.reset();
    const int side = gDeviceMgr.RenderTextureSize();
    if (m_renderer && side > 0) {
        m_puzzleTexture = render::RenderTexture::Create(*m_renderer, side, side);
        m_birdViewTexture = render::RenderTexture::Create(*m_renderer, side, side);
    }
    setupRenderGrid();
}

void iWorldNode::onMapUnloaded() {
    m_mapRendered = false;
    m_mapLoaded = false;
    deleteAllAnimations();
    // A walk left unfinished must not keep its step sound looping in the menu.
    gSfxMgr.stopSound(m_stepSound);
    m_stepSound = kNoSound;
}

// ---- Heroes.

void iWorldNode::onHeroBeganMoving(iHero* hero, const iPoint& from, const iPoint& to, const iWideString& sound) {
    if (!hero) return;
    finalizeHeroAnimation();
    UpdateCursorForCurHero();
    prerenderHeroPath(false);
    prerenderHeroPath(true);
    RenderItem* flag = findRI(hero->Pos(), RIT_HERO_FLAG);
    if (flag) flag->offset = HeroFlagOffset(*hero);

    // From 0.5 s at the slowest setting to 0.2 s at the fastest.
    const float v = static_cast<float>(gSettings.GetEntryValue(CET_HEROSPEED));
    const float low = static_cast<float>(gSettings.GetMinVal(CET_HEROSPEED));
    const float high = static_cast<float>(gSettings.GetMaxVal(CET_HEROSPEED));
    const float range = high - low;
    const float duration = range > 0.0f ? (v - low) / range * 0.2f + (high - v) / range * 0.5f : 0.2f;
    addAnimation(std::make_unique<AniHeroMove>(*this, findRI(hero->Pos(), RIT_HERO), duration, flag, hero,
                                               anchorOffset(from, nullptr, false), anchorOffset(to, nullptr, false),
                                               0));

    const iPlayer* player = actor();
    if (hero->Owner() && player && hero->Owner()->PlayerId() == player->PlayerId()) playStepSound(sound);
}

void iWorldNode::playStepSound(const iWideString& name) {
    if (m_stepSound != kNoSound) {
        // One loop for a walk over one kind of ground.
        if (m_stepSoundName == name) return;
        gSfxMgr.stopSound(m_stepSound);
        m_stepSound = gSfxMgr.playSound(name, true);
        if (m_stepSound == kNoSound) m_stepSound = gSfxMgr.playSound(name, true);
    } else {
        m_stepSound = gSfxMgr.playSound(name, true);
    }
    m_stepSoundName = name;
}

void iWorldNode::onHeroStoppedMoving(iHero* hero) {
    const iPlayer* player = actor();
    if (hero && hero->Owner() && player && hero->Owner()->PlayerId() == player->PlayerId()) {
        gSfxMgr.stopSound(m_stepSound);
        m_stepSound = kNoSound;
    }
    finalizeHeroAnimation();
    UpdateCursorForCurHero();
    prerenderHeroPath(false);
    prerenderHeroPath(true);
}

void iWorldNode::placeHeroFrames(iHero* hero, const iPoint& from, const iPoint& to) {
    // The frames are where a running step left them (its start cell), else in the cell
    // the hero moves from: a step shown before a hidden one or a teleport is ended here,
    // without moving frames itself.
    std::vector<iPoint> candidates;
    for (const auto& ani : m_animations) {
        if (auto* move = dynamic_cast<AniHeroMove*>(ani.get()); move && move->Hero() == hero && !move->finished()) {
            candidates.push_back(move->StartCell());
            move->abandon();
        }
    }
    candidates.push_back(from);
    candidates.push_back(hero->Pos());
    for (const iPoint& cell : candidates) {
        const std::vector<RenderItem>* list = cellList(cell);
        if (!list) continue;
        const bool holds = std::any_of(list->begin(), list->end(), [hero](const RenderItem& item) {
            return item.type == RIT_HERO && item.object == hero;
        });
        if (!holds) continue;
        if (cell != to) swapHeroFrames(hero, cell, to);
        return;
    }
    // No frames found (a hero the lists never held): the world's cells are swapped.
    swapHeroFrames(hero, from, to);
}

void iWorldNode::OnHeroHiddenlyMoved(iHero* hero, const iPoint& from, const iPoint& to) {
    if (hero) placeHeroFrames(hero, from, to);
}

void iWorldNode::onHeroTeleported(iHero* hero, const iPoint& from, const iPoint& to) {
    if (!hero) return;
    placeHeroFrames(hero, from, to);
    CenterView(hero->Pos(), false, engine::Point{});
}

void iWorldNode::OnHeroMovesChanged(iHero* /*hero*/, unsigned int /*oldMoves*/, unsigned int /*newMoves*/) {
    // The pointer's colour tells whether the hero can still get there.
    UpdateCursorForCurHero();
}

void iWorldNode::swapHeroFrames(iHero* hero, const iPoint& from, const iPoint& to) {
    std::vector<RenderItem>* fromList = cellList(from);
    std::vector<RenderItem>* toList = cellList(to);
    if (!hero || !fromList || !toList || fromList == toList) return;
    const auto last = [](std::vector<RenderItem>& list, RenderItemType type) -> RenderItem* {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->type == type) return &*it;
        return nullptr;
    };
    RenderItem* fromHero = last(*fromList, RIT_HERO);
    RenderItem* fromFlag = last(*fromList, RIT_HERO_FLAG);
    RenderItem* toHero = last(*toList, RIT_HERO);
    RenderItem* toFlag = last(*toList, RIT_HERO_FLAG);
    if (!fromHero || !fromFlag || !toHero || !toFlag) {
        LOG_WARN(kGroup, "hero slots missing at (%d,%d) or (%d,%d); the hero is not moved there", from.x, from.y, to.x,
                 to.y);
        return;
    }
    BlockSet blocks;
    if (fromHero->objectBlock[0] >= 0) blocks.insert(fromHero->objectBlock[0]);
    std::swap(*fromHero, *toHero);
    std::swap(*fromFlag, *toFlag);
    fromHero->cell = fromFlag->cell = from;
    toHero->cell = toFlag->cell = to;
    toHero->sprite = HeroSpriteId(*hero, 0);
    toFlag->offset = HeroFlagOffset(*hero);
    if (fromHero->objectBlock[0] >= 0) blocks.insert(fromHero->objectBlock[0]);
    prerenderObjects(blocks, false);
    for (const auto& ani : m_animations) {
        auto* loop = dynamic_cast<AniHeroFlagLoop*>(ani.get());
        if (!loop) continue;
        if (loop->Cell() == from)
            loop->SetCell(to);
        else if (loop->Cell() == to)
            loop->SetCell(from);
        if (loop->Item() == fromFlag)
            loop->SetItem(toFlag);
        else if (loop->Item() == toFlag)
            loop->SetItem(fromFlag);
    }
}

// ---- Objects.

void iWorldNode::onDisapObject(iBaseMapObject* object) {
    if (!object) return;
    if (iHero* hero = DynamicCast<iHero>(object)) {
        // A step under way ends first, so the frames blanked are the ones drawn.
        finalizeHeroAnimation();
        destroyFrame(hero, hero->Pos(), true);
        return;
    }
    bool fading = false;
    for (const RenderItemType type : {RIT_MAP_OBJECT, RIT_OWNER_FLAG}) {
        std::vector<RenderItem>* list = cellList(object->Pos());
        if (!list) break;
        for (RenderItem& item : *list) {
            if (item.type != type || item.object != object) continue;
            addAnimation(std::make_unique<AniObjDisappear>(*this, &item, kFadeDuration, object));
            fading = true;
            break;
        }
    }
    if (fading) return;
    // Nothing of it is drawn in its cell: it leaves at once, as the fade would have it.
    destroyFrame(object, object->Pos(), false);
    m_world.RemoveMapObject(object);
}

void iWorldNode::onDisapObjectSilently(iBaseMapObject* object) {
    if (!object) return;
    iHero* hero = DynamicCast<iHero>(object);
    if (hero) finalizeHeroAnimation();
    destroyFrame(object, object->Pos(), hero != nullptr);
}

void iWorldNode::onOwnerableOwnerChanged(const iOwnCnst* cnst) {
    if (!cnst || m_renderLists.empty()) return;
    std::vector<RenderItem>* list = cellList(cnst->Pos());
    if (!list) return;
    for (RenderItem& item : *list) {
        if (item.type != RIT_OWNER_FLAG || item.object != cnst) continue;
        const int32_t sprite = cnst->Owner() == PID_NEUTRAL ? -1 : FlagSpriteId(cnst->Owner(), 0);
        const bool shownBefore = item.sprite != -1;
        item.sprite = sprite;
        // A flag raised or taken down needs its quad made or dropped, not only rewritten.
        if (shownBefore != (sprite != -1)) rebuildItemBlock(item);
        return;
    }
}

// ---- Fog, passability, digging.

void iWorldNode::OnFogMapUpdated(const std::list<FogCircle>& changes) {
    if (!m_mapRendered) return;
    BlockSet blocks;
    for (const FogCircle& c : changes) {
        // A cell's fog tile shows its four corners, and the disc set the corners of its
        // cells: the cells one beyond the disc on each side changed too.
        for (int x = c.x - c.radius - 1; x <= c.x + c.radius + 1; ++x)
            for (int y = c.y - c.radius - 1; y <= c.y + c.radius + 1; ++y)
                blocks.insert(getRenderGridIndex(iPoint(x, y)));
    }
    if (blocks.empty()) return;
    prerenderObjects(blocks, false);
    prerenderFog(blocks);
}

void iWorldNode::OnFogMapUpdated() {
    if (!m_mapRendered) return;
    prerenderFog();
    prerenderObjects(m_world.getFullRect(), false);
}

void iWorldNode::OnPassMapUpdated() {
    if (m_passMapOverlay) prerenderTerrain(false);
    UpdateCursorForCurHero();
}

void iWorldNode::onDig(const iPoint& cell) {
    gSfxMgr.playSound(iWideString(L"dig"), false);
    addDecorItems(cell);
    prerenderTerrain(false);
}

void iWorldNode::addDecorItems(const iPoint& cell) {
    std::vector<RenderItem>* list = cellList(cell);
    if (!list || !m_world.IsValidPos(cell.x, cell.y)) return;
    const iCell& terrain = m_world.GetAt(cell.x, cell.y);
    if (!terrain.HasDecoration()) return;
    const iAvatar* avatar = ItemMgr().AvatarMgr().Find(terrain.avatar);
    if (!avatar) return;
    std::vector<RenderItem> items;
    for (const iAvatar::iSpriteEntry& sprite : avatar->Sprites(gResolutionMgr.CurrentScale())) {
        RenderItem item(RIT_MAP_OBJECT, sprite.sid == iSpriteMgr::kNoSprite ? -1 : static_cast<int32_t>(sprite.sid),
                        cell);
        item.castsShadow = gSpriteMgr.hasShadow(sprite.sid);
        items.push_back(item);
    }
    if (items.empty()) return;
    // In front, as decorations come first; the animations' items are found again.
    const RenderItem* oldBegin = list->data();
    const size_t oldSize = list->size();
    list->insert(list->begin(), items.begin(), items.end());
    for (const auto& ani : m_animations) ani->relocate(oldBegin, oldSize, list->data(), items.size());
    if (m_mapRendered) prerenderObjects(BlockSet{getRenderGridIndex(cell)}, false);
}

// ---- Animations.

void iWorldNode::addAnimation(std::unique_ptr<Ani> ani) {
    if (ani) m_animations.push_back(std::move(ani));
}

bool iWorldNode::isPlayingBlockingAni() const {
    return std::any_of(m_animations.begin(), m_animations.end(), [](const std::unique_ptr<Ani>& ani) {
        return dynamic_cast<const AniHeroMove*>(ani.get()) || dynamic_cast<const AniObjDisappear*>(ani.get());
    });
}

void iWorldNode::finalizeHeroAnimation() {
    std::vector<Ani*> moves;
    for (const auto& ani : m_animations)
        if (dynamic_cast<AniHeroMove*>(ani.get())) moves.push_back(ani.get());
    for (Ani* move : moves) move->finalize();
}

void iWorldNode::deleteAllAnimations() {
    // Each ends through its finalize while the others are still listed, so that of two
    // fades of one object only the last removes it.
    std::vector<Ani*> all;
    for (const auto& ani : m_animations) all.push_back(ani.get());
    for (Ani* ani : all) ani->finalize();
    if (m_ticking) {
        // The tick that got here still holds them; they go when it ends.
        m_clearedInTick = true;
        for (auto& ani : m_animations) m_retired.push_back(std::move(ani));
    }
    m_animations.clear();
}

// ---- The pointer.

void iWorldNode::UpdateCursorForCurHero() {
    const iPlayer* player = actor();
    if (!player) return;
    iHero* hero = player->CurHero();
    if (!hero || hero->IsMoving() || !m_hasMousePoint) {
        SetCursor(kCursorDefault, 255, 255, 255);
        return;
    }
    m_cursorCell = getCellByScreenPoint(m_mousePoint);
    if (!m_world.IsValidPos(m_cursorCell.x, m_cursorCell.y) || m_cursorCell == hero->Pos()) {
        SetCursor(kCursorDefault, 255, 255, 255);
        return;
    }
    const auto x = static_cast<int16_t>(m_cursorCell.x);
    const auto y = static_cast<int16_t>(m_cursorCell.y);
    const int action = hero->GetTarget(x, y, false).action;
    int32_t kind = kCursorOther;
    if (action == PATH_ACT_NONE)
        kind = kCursorDefault;
    else if (action == PATH_ACT_MOVE)
        kind = kCursorMove;
    else if (action == PATH_ACT_ATTACK)
        kind = kCursorAttack;
    else if (action >= PATH_ACT_TOUCH && action <= PATH_ACT_BOARD)
        kind = kCursorInteract;
    iPath trial;
    hero->MakePath(trial, x, y);
    if (!gDialogMgr.IsEmpty()) return;
    if (trial.IsEmpty())
        SetCursor(kind, 255, 0, 0);
    else
        SetCursor(kind, 0, 255, 0);
}
