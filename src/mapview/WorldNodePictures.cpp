// The two pictures of the map the view draws once per loaded map into render textures
// of its own, by drawing itself at a special scale and place: the bird view, which
// stands in for the buffers when the player zooms far out, and the puzzle map around
// the ultimate artifact's cell. Both show no fog and no heroes.
#include <algorithm>
#include <cstdint>

#include "core/Log.h"
#include "mapview/WorldNode.h"
#include "platform/engine/Director.h"
#include "resources/DeviceMgr.h"
#include "world/FogMap.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace {

constexpr const char* kGroup = "world_render";
// What the pictures are cleared to: the map's corners stay see-through.
constexpr render::Rgba kPictureClear{0, 0, 0, 0};

// The puzzle's generator: the seeded state advances, and each value is its bits 16..30.
struct PuzzleRandom {
    uint32_t state;
    uint32_t Next() {
        state = state * 214013u + 2531011u;
        return (state & 0x7FFFFFFFu) >> 16;
    }
};

}  // namespace

// ---- Shared steps.

void iWorldNode::liftFog() {
    m_showFog = false;
    if (iPlayer* player = actor()) {
        player->FogMap().SetRevealAll(true);
        player->UpdateFogMap(false);
    }
}

void iWorldNode::restoreFog() {
    m_showFog = true;
    if (iPlayer* player = actor()) {
        player->FogMap().SetRevealAll(false);
        player->UpdateFogMap(false);
    }
}

float iWorldNode::PictureSide(const render::RenderTexture& texture) const {
    const float factor = engine::Director::Instance().ContentScaleFactor();
    return static_cast<float>(texture.PixelsWide()) / (factor > 0.0f ? factor : 1.0f);
}

void iWorldNode::drawIntoTexture(render::RenderTexture& texture) {
    // Loading tasks run between frames: the picture is a frame of its own.
    m_renderer->BeginFrame(0, 0, std::nullopt);
    texture.Render(*this, kPictureClear);
    m_renderer->EndFrame();
}

// ---- The bird view.

void iWorldNode::renderBirdView() {
    if (m_birdViewRendered || !gDeviceMgr.UseBirdView()) return;
    LOG_INFO(kGroup, "rendering birdview");
    if (!m_renderer || !m_birdViewTexture) {
        LOG_ERROR(kGroup, "no render texture for the bird view: zoomed out, the map shows only its fog");
        return;
    }
    m_birdViewRendering = true;
    liftFog();
    prerenderFog();
    prerenderObjects(m_world.getFullRect(), true);
    prerenderTerrain(true);

    const engine::Point position = GetPosition();
    const float scale = GetScale();
    const float side = PictureSide(*m_birdViewTexture);
    const float extent = std::max(m_pictureRight.x - m_pictureLeft.x, m_pictureTop.y - m_pictureBottom.y);
    if (!(extent > 0.0f)) {
        LOG_ERROR(kGroup, "the map picture has no extent: no bird view");
        m_birdViewRendering = false;
        restoreFog();
        return;
    }
    const float fit = side / extent;
    SetScale(fit);
    CenterViewForScreenSize(engine::Size{side, side}, iPoint(m_world.GetWidth() / 2, m_world.GetHeight() / 2), false,
                            engine::Point{});
    // The old sprite hides itself while its successor is drawn: the level of detail is 0.
    drawIntoTexture(*m_birdViewTexture);
    // Where the map's top corner lies in the picture.
    const engine::Point anchor = ConvertToParentSpace(m_pictureTop);
    m_birdViewRendered = true;
    m_birdViewRendering = false;
    SetScale(scale);
    SetPosition(position);

    if (m_birdViewSprite) m_birdViewSprite->RemoveFromParent();
    m_birdViewSprite = engine::Sprite::CreateWithSpriteFrame(m_birdViewTexture->MakeSpriteFrame().get());
    AddChild(m_birdViewSprite.Get(), -1);
    m_birdViewSprite->SetIgnoreAnchorPointForPosition(false);
    const engine::Size& size = m_birdViewSprite->GetContentSize();
    m_birdViewSprite->SetAnchorPoint(engine::Point{anchor.x / size.width, anchor.y / size.height});
    // The sprite is the view's child: placed in node points, the picture's top corner
    // on the map's, it covers the map where the buffers draw it at any scale.
    m_birdViewSprite->SetPosition(m_pictureTop);
    m_birdViewSprite->SetScale(1.0f / fit);
    prepareFrame();
    restoreFog();
}

// ---- The puzzle map.

iPoint iWorldNode::PuzzleCentreShift(const iPoint& ultimate, int columns, int rows) {
    PuzzleRandom random{static_cast<uint32_t>(ultimate.x) * static_cast<uint32_t>(ultimate.y)};
    const int n = (columns / 2) * 2;
    const int m = (rows / 2) * 2;
    iPoint shift(-columns / 2, -rows / 2);
    if (n != 0) shift.x = static_cast<int>(random.Next() % static_cast<uint32_t>(n)) - columns / 2;
    if (m != 0) shift.y = static_cast<int>(random.Next() % static_cast<uint32_t>(m)) - rows / 2;
    return shift;
}

void iWorldNode::renderPuzzleMap() {
    if (m_puzzleRendered) return;
    LOG_INFO(kGroup, "rendering puzzlemap");
    if (!m_renderer || !m_puzzleTexture) {
        LOG_ERROR(kGroup, "no render texture for the puzzle map: the puzzle shows no picture");
        return;
    }
    m_puzzleRendering = true;
    liftFog();
    prerenderObjects(m_world.getFullRect(), true);
    prerenderTerrain(true);

    const engine::Point position = GetPosition();
    const float scale = GetScale();
    const float side = PictureSide(*m_puzzleTexture);
    const float puzzleScale = gDeviceMgr.DefaultMapZoom() * 0.5f;
    SetScale(puzzleScale);
    const float hw = HalfCellWidth(), hh = HalfCellHeight();
    m_puzzleColumns = hw > 0.0f && puzzleScale > 0.0f ? static_cast<int>(side / (hw / puzzleScale)) : 0;
    m_puzzleRows = hh > 0.0f && puzzleScale > 0.0f ? static_cast<int>(side / (hh / puzzleScale)) : 0;
    const iPoint ultimate = m_world.UltimateArtPos();
    const iPoint shift = PuzzleCentreShift(ultimate, m_puzzleColumns, m_puzzleRows);
    m_puzzleCentre = iPoint(ultimate.x + shift.x, ultimate.y + shift.y);
    const engine::Point at = getScreenPointByCell(ultimate);
    const engine::Point centre = getScreenPointByCell(m_puzzleCentre);
    m_puzzleOffset = engine::Point{at.x - centre.x, at.y - centre.y};
    CenterViewForScreenSize(engine::Size{side, side}, m_puzzleCentre, false, engine::Point{});
    drawIntoTexture(*m_puzzleTexture);
    m_puzzleRendered = true;
    m_puzzleRendering = false;
    SetScale(scale);
    SetPosition(position);
    prepareFrame();
    restoreFog();
}

engine::RefPtr<engine::Sprite> iWorldNode::getPuzzleMapSprite() const {
    if (!m_puzzleTexture || !m_puzzleRendered) return nullptr;
    return engine::Sprite::CreateWithSpriteFrame(m_puzzleTexture->MakeSpriteFrame().get());
}
