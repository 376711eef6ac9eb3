/*
 * Exercises the sprite catalogue, which hands out a numeric id for a registered name and answers
 * with the frame, shadow flag and anchors kept under that id. Pixel offsets go in through add and
 * are turned into points there by the Director's content scale factor, so the factor has to be set
 * before a sprite is added. The prerender tests need no entry at all: they turn a frame straight
 * into the numbers for drawing it. The catalogue and the Director are shared by the whole process,
 * so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Director.h"
#include "resources/SpriteMgr.h"
#include "support/LogCapture.h"

namespace {

using engine::SpriteFrame;

class SpriteCatalogue : public ::testing::Test {
protected:
    // The Director is reset along with the catalogue because some tests set the content scale
    // factor to 2, which would halve the anchors expected by the others.
    void SetUp() override {
        gSpriteMgr.Reset();
        engine::Director::Instance().Reset();
    }
    void TearDown() override {
        gSpriteMgr.Reset();
        engine::Director::Instance().Reset();
    }

    // A frame of a rectangle in pixels on a texture of the given size.
    std::shared_ptr<SpriteFrame> Frame(engine::Rect rect, engine::Size untrimmed = {0, 0},
                                       engine::Point offset = {0, 0}, int texW = 1024, int texH = 512) {
        auto texture = std::make_shared<engine::Texture2D>("atlas.png", texW, texH);
        // A width of 0 stands for an untrimmed frame, and the size of the rectangle is taken
        // instead. Only the width is looked at, so a size with no width but some height would be
        // replaced too.
        if (untrimmed.width == 0) untrimmed = rect.size;
        return std::make_shared<SpriteFrame>(texture, rect, false, offset, untrimmed);
    }

    // The battle offset comes before the map offset, as in add. Both are pairs of the same type,
    // so swapping them would compile without complaint.
    uint32_t Add(const wchar_t* name, SpriteFrame* frame = nullptr, bool shadow = false, iPoint battle = {},
                 iPoint map = {}) {
        return gSpriteMgr.add(frame, iWideString(name), shadow, battle, map);
    }
};

TEST_F(SpriteCatalogue, IdsFollowRegistrationAndANameKeepsItsFirstEntry) {
    auto a = Frame({{0, 0}, {8, 8}});
    auto b = Frame({{8, 0}, {8, 8}});
    EXPECT_EQ(Add(L"common.a_2x", a.get(), true), 0u);
    EXPECT_EQ(Add(L"common.b_2x", b.get()), 1u);

    testing_support::LogCapture log;
    // Everything but the name differs from the first call, so any value taken over from this one
    // would show in the checks below. The caller still gets a usable id, the 0 of the first entry.
    EXPECT_EQ(Add(L"common.a_2x", b.get(), false, {1, 1}, {2, 2}), 0u);
    EXPECT_EQ(gSpriteMgr.Count(), 2u);
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].level, logkit::LEVEL_WARN);
    EXPECT_EQ(log.Records()[0].group, "sprites_manager");
    EXPECT_EQ(log.Records()[0].message, "Sprite 'common.a_2x' already loaded");
    // The first registration is untouched.
    EXPECT_EQ(gSpriteMgr.getFrame(0), a.get());
    EXPECT_TRUE(gSpriteMgr.hasShadow(0));
    EXPECT_EQ(gSpriteMgr.getAnchor(0, iSpriteMgr::FOR_MAP), (engine::Point{0, 0}));

    EXPECT_EQ(gSpriteMgr.getId(L"common.b_2x"), 1u);
    EXPECT_EQ(gSpriteMgr.getName(1), L"common.b_2x");
}

TEST_F(SpriteCatalogue, UnknownNamesAndIdsAnswerNothingWithAWarning) {
    auto a = Frame({{0, 0}, {8, 8}});
    Add(L"common.a_2x", a.get(), true, {3, 4}, {5, 6});
    testing_support::LogCapture log;

    EXPECT_EQ(gSpriteMgr.getId(L"common.zzz_2x"), iSpriteMgr::kNoSprite);
    EXPECT_EQ(log.CountContaining("Sprite common.zzz_2x not found"), 1u);
    // An unknown id gives a fixed text and not an empty name.
    EXPECT_EQ(gSpriteMgr.getName(7), L"nullstr");

    EXPECT_EQ(gSpriteMgr.getFrame(iSpriteMgr::kNoSprite), nullptr);
    EXPECT_EQ(log.CountContaining("sprite not found"), 1u);
    log.Clear();
    // With kNoSprite getAnchor keeps quiet, while getFrame just above warned about the same id.
    EXPECT_EQ(gSpriteMgr.getAnchor(iSpriteMgr::kNoSprite, iSpriteMgr::FOR_MAP), (engine::Point{0, 0}));
    EXPECT_EQ(log.Records().size(), 0u);

    // An id that was never given: no frame, (0, 0), false, and the entry unchanged.
    EXPECT_EQ(gSpriteMgr.getFrame(1), nullptr);
    EXPECT_EQ(gSpriteMgr.getAnchor(1, iSpriteMgr::FOR_BATTLE), (engine::Point{0, 0}));
    EXPECT_FALSE(gSpriteMgr.hasShadow(1));
    EXPECT_FALSE(gSpriteMgr.hasShadow(iSpriteMgr::kNoSprite));
    gSpriteMgr.setAnchor(1, iSpriteMgr::FOR_MAP, {9, 9});
    // The five are the calls since the log was cleared that warn: getFrame(1), getAnchor(1),
    // hasShadow(1), hasShadow(kNoSprite) and setAnchor(1). Id 1 is the first one past the single
    // entry, so it tests the very edge of the range.
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "sprites_manager"), 5u) << log.Dump();
    EXPECT_EQ(gSpriteMgr.Count(), 1u);
}

TEST_F(SpriteCatalogue, AnchorsAreStoredInPoints) {
    engine::Director::Instance().SetContentScaleFactor(2.0f);
    auto a = Frame({{0, 0}, {8, 8}});
    // At a factor of 2 the map offset (30, -12) becomes (15, -6) and the battle offset (7, -3)
    // becomes (3.5, -1.5). The odd numbers show that the division keeps the half.
    const uint32_t id = Add(L"creatures.x_2x", a.get(), true, {7, -3}, {30, -12});
    EXPECT_EQ(gSpriteMgr.getAnchor(id, iSpriteMgr::FOR_MAP), (engine::Point{15.0f, -6.0f}));
    EXPECT_EQ(gSpriteMgr.getAnchor(id, iSpriteMgr::FOR_BATTLE), (engine::Point{3.5f, -1.5f}));

    // setAnchor takes points, not pixels: with the factor still at 2, (1, 2) is read back as (1,
    // 2). The two kinds are set to different values to show that they are kept apart.
    gSpriteMgr.setAnchor(id, iSpriteMgr::FOR_BATTLE, {1, 2});
    gSpriteMgr.setAnchor(id, iSpriteMgr::FOR_MAP, {3, 4});
    EXPECT_EQ(gSpriteMgr.getAnchor(id, iSpriteMgr::FOR_BATTLE), (engine::Point{1, 2}));
    EXPECT_EQ(gSpriteMgr.getAnchor(id, iSpriteMgr::FOR_MAP), (engine::Point{3, 4}));
}

TEST_F(SpriteCatalogue, TheInterfaceAnchorTurnsTheUntrimmedSize) {
    // Untrimmed 40 x 30: x - 0.5 * 30, -y - 0.6 * 40.
    auto a = Frame({{0, 0}, {20, 10}}, {40, 30});
    // Worked out from the map offset, with width and height changing places: 10 - 15 = -5 and -20
    // - 24 = -44. The trimmed 20 x 10 would have given (5, -32), so the result also proves which
    // size is used.
    const uint32_t id = Add(L"creatures.x_2x", a.get(), true, {}, {10, 20});
    EXPECT_EQ(gSpriteMgr.getAnchor(id, iSpriteMgr::FOR_INTERFACE), (engine::Point{-5.0f, -44.0f}));

    // The odd height catches a halving in whole numbers: 1 - 1.5 is -0.5, whereas 3 / 2 cut down
    // to 1 would give 0.
    auto b = Frame({{0, 0}, {7, 3}}, {7, 3});
    const uint32_t odd = Add(L"creatures.y_2x", b.get(), true, {}, {1, 1});
    const engine::Point p = gSpriteMgr.getAnchor(odd, iSpriteMgr::FOR_INTERFACE);
    EXPECT_FLOAT_EQ(p.x, -0.5f);
    // Compared exactly, so the expected value is worked out in double and narrowed to float only
    // at the end. The same sum done in float throughout could differ in the last digit.
    EXPECT_EQ(p.y, static_cast<float>(-1.0 - 0.6 * 7.0));

    testing_support::LogCapture log;
    EXPECT_EQ(gSpriteMgr.getAnchor(id, static_cast<iSpriteMgr::ForWhatType>(2)), (engine::Point{0, 0}));
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN), 1u);
}

TEST_F(SpriteCatalogue, HolesBySurfaceAndScale) {
    for (uint32_t i = 0; i < 5; ++i) gSpriteMgr.m_holeIds[RESOLUTION_2X].push_back(100 + i);
    // The surfaces share five holes, picked by position in the table of the scale: sand takes the
    // first, dirt to mud the second, lava the third, the two wastelands the fourth, and the
    // deserts and pavement the last.
    const struct {
        SURF_TYPE surf;
        uint32_t id;
    } cases[] = {{SURF_SAND, 100},       {SURF_DIRT, 101},   {SURF_GRASS, 101},   {SURF_SWAMP, 101},
                 {SURF_SNOW, 101},       {SURF_MUD, 101},    {SURF_LAVA, 102},    {SURF_WASTELAND, 103},
                 {SURF_NWASTELAND, 103}, {SURF_DESERT, 104}, {SURF_NDESERT, 104}, {SURF_PAVEMENT, 104}};
    for (const auto& c : cases) EXPECT_EQ(gSpriteMgr.getHoleId(RESOLUTION_2X, c.surf), c.id) << c.surf;

    testing_support::LogCapture log;
    EXPECT_EQ(gSpriteMgr.getHoleId(RESOLUTION_2X, SURF_WATER), iSpriteMgr::kNoSprite);
    EXPECT_EQ(gSpriteMgr.getHoleId(RESOLUTION_2X, static_cast<SURF_TYPE>(13)), iSpriteMgr::kNoSprite);
    EXPECT_EQ(gSpriteMgr.getHoleId(RESOLUTION_2X, SURF_NONE), iSpriteMgr::kNoSprite);
    // A surface without holes is an ordinary answer and leaves the log empty, unlike the short
    // tables below.
    EXPECT_EQ(log.Records().size(), 0u);

    // A scale whose table is short, or no scale at all: none, with a warning.
    gSpriteMgr.m_holeIds[RESOLUTION_1X] = {7, 8};
    // Dirt needs the second entry and finds 8 in the table of two. Lava needs the third and is
    // refused, as are the 4x scale, whose table was not filled, and the value 5: three warnings in
    // all.
    EXPECT_EQ(gSpriteMgr.getHoleId(RESOLUTION_1X, SURF_DIRT), 8u);
    EXPECT_EQ(gSpriteMgr.getHoleId(RESOLUTION_1X, SURF_LAVA), iSpriteMgr::kNoSprite);
    EXPECT_EQ(gSpriteMgr.getHoleId(RESOLUTION_4X, SURF_SAND), iSpriteMgr::kNoSprite);
    EXPECT_EQ(gSpriteMgr.getHoleId(static_cast<RESOLUTION_SCALE>(5), SURF_SAND), iSpriteMgr::kNoSprite);
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "sprites_manager"), 3u);
}

TEST_F(SpriteCatalogue, PrerenderGivesTextureCoordinatesAndTrimOffsets) {
    auto plain = Frame({{100, 50}, {40, 30}});
    // The rectangle is divided by the 1024 x 512 texture: 100 / 1024 and 50 / 512 for the left and
    // top, 140 / 1024 and 80 / 512 for the right and bottom.
    const iSpriteMgr::SpriteRenderInfo r = gSpriteMgr.prerender(plain.get(), RESOLUTION_2X);
    EXPECT_EQ(r.frame, plain.get());
    EXPECT_FLOAT_EQ(r.texLeft, 0.09765625f);
    EXPECT_FLOAT_EQ(r.texTop, 0.09765625f);
    EXPECT_FLOAT_EQ(r.texRight, 0.13671875f);
    EXPECT_FLOAT_EQ(r.texBottom, 0.15625f);
    EXPECT_FLOAT_EQ(r.width, 40.0f);
    EXPECT_FLOAT_EQ(r.height, 30.0f);
    EXPECT_FLOAT_EQ(r.offsetX, 0.0f);
    EXPECT_FLOAT_EQ(r.offsetY, 0.0f);
    EXPECT_FLOAT_EQ(r.halfCellWidth, 48.0f);
    EXPECT_FLOAT_EQ(r.halfCellHeight, 24.0f);  // 23.5 rounded up

    // Kept 20 x 10 of 32 x 20, 9 from the left and 3 from the bottom: offset (3, -2).
    auto trimmed = Frame({{0, 0}, {20, 10}}, {32, 20}, {3, -2}, 256, 128);
    // The offset of a frame is measured between centres, and prerender turns it into a distance
    // from the left and bottom edges: (32 - 20) / 2 + 3 = 9 and (20 - 10) / 2 - 2 = 3.
    const iSpriteMgr::SpriteRenderInfo t = gSpriteMgr.prerender(trimmed.get(), RESOLUTION_1X);
    EXPECT_FLOAT_EQ(t.offsetX, 9.0f);
    EXPECT_FLOAT_EQ(t.offsetY, 3.0f);
    EXPECT_FLOAT_EQ(t.halfCellWidth, 20.0f);
    EXPECT_FLOAT_EQ(t.halfCellHeight, 10.0f);

    // The factor is changed only now, so the same frame is measured again under it. The half cell
    // of 4x at a factor of 2 comes out like that of 2x at a factor of 1.
    engine::Director::Instance().SetContentScaleFactor(2.0f);
    const iSpriteMgr::SpriteRenderInfo h = gSpriteMgr.prerender(plain.get(), RESOLUTION_4X);
    EXPECT_FLOAT_EQ(h.halfCellWidth, 48.0f);
    EXPECT_FLOAT_EQ(h.halfCellHeight, 24.0f);  // 47.5 / 2 rounded up
    EXPECT_FLOAT_EQ(h.width, 40.0f);           // texture pixels whatever the factor
}

TEST_F(SpriteCatalogue, PrerenderOfNoFrameLeavesTheRecord) {
    iSpriteMgr::SpriteRenderInfo record;
    // A marker value that no frame here would give, to show that the failed call does not clear or
    // partly fill the caller's record.
    record.width = 77.0f;
    testing_support::LogCapture log;
    EXPECT_FALSE(gSpriteMgr.prerender(nullptr, RESOLUTION_2X, record));
    EXPECT_FLOAT_EQ(record.width, 77.0f);
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].level, logkit::LEVEL_ERROR);
    EXPECT_EQ(log.Records()[0].message, "sprite frame not found while prerendering");
}

}  // namespace
