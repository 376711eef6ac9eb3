// The puzzle map: the part of the adventure map around the buried ultimate artifact,
// covered by the layout's pieces ("puzzle1", "puzzle2", ...), of which the share opened / total of the
// obelisks fades away (at least one once an obelisk is open). The pieces go in an
// order drawn by a generator of the screen's own, seeded from the artifact's cell, so
// every opening in a game removes the same pieces, the piece nearest the treasure
// last. The picture is the map view's puzzle picture, a full-width band of it with the
// map layer's ("maplayer") proportions.
//
// The view of DialogController_Puzzle; its layout is "dialog/dialog-puzzle" per idiom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/ScreenDialogs.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "ui/DialogViews.h"
#include "ui/LayoutDialogView.h"

// The pieces' generator: a linear congruential one whose state starts at 1.
class PuzzleRandom {
public:
    void Seed(uint32_t seed) { m_random = seed; }
    uint32_t State() const { return m_random; }
    // 0 for n = 0 (the state stays); the raw 15-bit value for 0x7fff; else that value
    // modulo n.
    uint32_t myrandom(uint32_t n);

private:
    uint32_t m_random = 1;
};

// How many pieces the opened share of the obelisks removes.
size_t PuzzleRemovalCount(size_t pieces, uint32_t opened, uint32_t total);
// The pieces' order, as indices into the layout's pieces: the nearest piece (none:
// npos) swapped to the front, the rest shuffled by the generator seeded with the seed.
// The last pieces of the order are the ones removed.
std::vector<size_t> PuzzlePieceOrder(size_t pieces, size_t nearest, uint32_t seed);
// The first piece whose centre lies nearer the point than every earlier one, starting
// from a bound of 10000 points; npos when none is that near.
size_t NearestPuzzlePiece(const std::vector<engine::Point>& centres, const engine::Point& point);

class PuzzleUIController : public LayoutDialogView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-puzzle";
    static constexpr float kFadeSeconds = 1.0f;

    explicit PuzzleUIController(DialogController_Puzzle& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

    const std::vector<engine::RefPtr<engine::Sprite>>& Pieces() const { return m_pieces; }
    // The pieces faded out by the last build, in the order they were given their fade.
    const std::vector<engine::Sprite*>& Removed() const { return m_removed; }
    engine::Layer* MapLayer() const { return m_mapLayer.Get(); }
    // The map picture inside the map layer; null when the map view has drawn none.
    engine::Sprite* Picture() const { return m_picture.Get(); }

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override;

private:
    void onDig(engine::Object* sender) { (void)sender; }
    void onKeyguard(engine::Object* sender) { (void)sender; }
    // The treasure's point in world coordinates, or none without a map picture.
    bool PlacePicture(engine::Point& treasure);

    uint32_t m_opened;
    uint32_t m_total;
    std::vector<engine::RefPtr<engine::Sprite>> m_pieces;
    std::vector<engine::Sprite*> m_removed;
    engine::RefPtr<engine::Layer> m_mapLayer;
    engine::RefPtr<engine::Sprite> m_picture;
};

// The puzzle screen's row of the dialog presenter.
void AddPuzzleView(DialogViews& views);
