/*
 * Builds the puzzle screen, where pieces covering a map picture fade as obelisks are opened. The
 * layout reader hands the pieces to onAssignLayoutMember; Fill then places the picture, finds the
 * piece nearest the treasure, draws an order and fades pieces from its end. The free functions
 * hold the arithmetic and touch no widgets, so the same piece count, nearest piece and seed give
 * the same order.
 */
#include "screens/PuzzleUI.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/Log.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "mapview/WorldNode.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/SpriteFrame.h"
#include "resources/SfxMgr.h"
#include "ui/UICommon.h"
#include "world/GameWorld.h"

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

}  // namespace

// Takes 15 bits from the state's upper half. From state 1 the next state is 214013 + 2531011 =
// 2745024, whose shift gives 41, so myrandom(10) returns 1.
uint32_t PuzzleRandom::myrandom(uint32_t n) {
    if (n == 0) return 0;
    m_random = m_random * 214013u + 2531011u;
    const uint32_t v = (m_random >> 16) & 0x7fffu;
    return n == 0x7fffu ? v : v % n;
}

// Rounds down, but an open obelisk removes at least one piece: with 12 pieces and 48 obelisks, 9
// opened give 108 / 48 = 2, while 1 opened gives 0 and is raised to 1. If opened exceeds total,
// the result stops at the number of pieces.
size_t PuzzleRemovalCount(size_t pieces, uint32_t opened, uint32_t total) {
    if (total == 0) return 0;
    size_t count = pieces * opened / total;
    if (count == 0 && opened > 0) count = 1;
    return std::min(count, pieces);
}

std::vector<size_t> PuzzlePieceOrder(size_t pieces, size_t nearest, uint32_t seed) {
    std::vector<size_t> order(pieces);
    for (size_t i = 0; i < pieces; ++i) order[i] = i;
    // Without a piece over the treasure the list keeps its own first piece.
    if (nearest < pieces) std::swap(order[0], order[nearest]);
    PuzzleRandom random;
    random.Seed(seed);
    // For k = 2 the partner is index 1 or 2, for k = 3 one of 1 to 3. Index 0 is left out, so the
    // nearest piece keeps its place at the front.
    for (size_t k = 2; k < pieces; ++k) std::swap(order[k], order[1 + random.myrandom(static_cast<uint32_t>(k))]);
    return order;
}

size_t NearestPuzzlePiece(const std::vector<engine::Point>& centres, const engine::Point& point) {
    float bound = 10000.0f;
    size_t nearest = kNone;
    for (size_t i = 0; i < centres.size(); ++i) {
        const float d = std::hypot(centres[i].x - point.x, centres[i].y - point.y);
        if (d < bound) {
            bound = d;
            nearest = i;
        }
    }
    return nearest;
}

PuzzleUIController::PuzzleUIController(DialogController_Puzzle& model)
    : LayoutDialogView(model, kLayout, {"onOk"}), m_opened(model.Opened()), m_total(model.Total()) {}

engine::MenuHandler PuzzleUIController::Handler(const std::string& name) {
    if (name == "onOk") return engine::MakeMenuHandler(&DialogViewController::onOk);
    if (name == "onDig") return engine::MakeMenuHandler(&PuzzleUIController::onDig);
    if (name == "onKeyguard") return engine::MakeMenuHandler(&PuzzleUIController::onKeyguard);
    return nullptr;
}

// Pieces are kept in the order the layout reader delivers them, not by number. "puzzle" alone or
// "puzzle1a" is no piece and falls through to the other binding.
bool PuzzleUIController::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // The layout reader binds a name once: the pieces are "puzzle1", "puzzle2", ...
    if (name.size() > 6 && name.compare(0, 6, "puzzle") == 0 &&
        name.find_first_not_of("0123456789", 6) == std::string::npos) {
        if (auto* piece = dynamic_cast<engine::Sprite*>(node))
            m_pieces.emplace_back(piece);
        else
            engine::AssertBox("screens/PuzzleUI", __func__, __LINE__);
        return true;
    }
    return BindLayoutMember(name, node, "maplayer", m_mapLayer, VD_LAYOUT_PLACE);
}

void PuzzleUIController::ClearMembers() {
    LayoutDialogView::ClearMembers();
    m_pieces.clear();
    // These are plain pointers to sprites held by m_pieces, so both lists must be emptied
    // together.
    m_removed.clear();
    m_mapLayer.Reset();
    m_picture.Reset();
}

bool PuzzleUIController::PlacePicture(engine::Point& treasure) {
    auto* view = dynamic_cast<iWorldNode*>(Screens().MapView());
    engine::RefPtr<engine::Sprite> full = view ? view->getPuzzleMapSprite() : nullptr;
    if (!m_mapLayer || !full || !full->GetSpriteFrame()) {
        LOG_INFO("vd", "the puzzle map shows its pieces without a map picture: the map view drew none");
        return false;
    }
    const engine::Size size = m_mapLayer->GetContentSize();
    const float t = full->GetSpriteFrame()->GetRect().size.width;
    if (size.width <= 0.0f || t <= 0.0f) return false;
    // A full-width band of the square picture, vertically centred, in the layer's
    // proportions.
    const float crop = size.height * t / size.width;
    // Cloned because the crop would otherwise change the frame of the map view's own sprite.
    std::shared_ptr<engine::SpriteFrame> frame = full->GetSpriteFrame()->Clone();
    const engine::Rect pixels = frame->RectInPixels();
    const float perPoint = pixels.size.width / t;
    frame->SetRectInPixels(engine::Rect{engine::Point{pixels.origin.x, pixels.origin.y + (t - crop) * 0.5f * perPoint},
                                        engine::Size{pixels.size.width, crop * perPoint}});
    m_picture = engine::Sprite::CreateWithSpriteFrame(frame.get());
    m_picture->SetScale(size.width / t);
    m_mapLayer->AddChild(m_picture.Get());
    m_picture->SetFlipY(true);
    m_picture->SetAnchorPoint(engine::Point{0.5f, 0.5f});
    m_picture->SetPosition(engine::Point{size.width * 0.5f, size.height * 0.5f});
    const engine::Point offset = view->PuzzleOffset();
    // The offset counts from the picture's centre in picture points, so it takes the picture's
    // scale before the layer's centre is added.
    const engine::Point local{offset.x * size.width / t + size.width * 0.5f,
                              offset.y * size.width / t + size.height * 0.5f};
    treasure = m_mapLayer->Parent() ? m_mapLayer->Parent()->ConvertToWorldSpace(local) : local;
    return true;
}

void PuzzleUIController::Fill() {
    engine::Point treasure;
    const bool pictured = PlacePicture(treasure);
    size_t nearest = kNone;
    if (pictured) {
        std::vector<engine::Point> centres;
        for (const auto& piece : m_pieces) {
            const engine::Rect box = piece->BoundingBox();
            const engine::Point centre{box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f};
            const engine::Point at = piece->Parent() ? piece->Parent()->ConvertToNodeSpace(treasure) : treasure;
            // Each centre is stored relative to the treasure in the piece's own parent space, as
            // parents may differ. The search point below is therefore the origin.
            centres.push_back(engine::Point{centre.x - at.x, centre.y - at.y});
        }
        nearest = NearestPuzzlePiece(centres, engine::Point{0, 0});
    }
    const iPoint ultimate = Game().World().UltimateArtPos();
    const uint32_t seed = static_cast<uint32_t>(ultimate.x) * static_cast<uint32_t>(ultimate.y);
    const std::vector<size_t> order = PuzzlePieceOrder(m_pieces.size(), nearest, seed);
    const size_t removed = PuzzleRemovalCount(m_pieces.size(), m_opened, m_total);
    for (size_t i = 0; i < removed; ++i) {
        // Taken from the back, so the nearest piece, at index 0, goes only when all the others go
        // too.
        engine::Sprite* piece = m_pieces[order[order.size() - 1 - i]].Get();
        piece->RunAction(engine::FadeOut::Create(kFadeSeconds).Get());
        m_removed.push_back(piece);
    }
    gSfxMgr.playRandomSound(L"puzzle", 2, false);
}

void AddPuzzleView(DialogViews& views) {
    views.AddView<DialogController_Puzzle, PuzzleUIController>();
}
