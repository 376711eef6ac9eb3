// A stack's avatar on the manual clock: how long each kind of move takes and when it
// leaves its cell, what the outline and the badge show, the missile's flight or burst,
// the mirror of a turn, and the sounds it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BattleFieldBed.h"
#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/SoundDesc.h"
#include "platform/AudioRecordingBackend.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"

namespace {

using battle_text::Picture;
using testing_support::SetCreature;

const Picture kField = {
    " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
    ". . . . . . . . . . .",  " . A . . . . . . P . .", ". . . . . . . . . . .",
    " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
};

constexpr float kD = 0.5f;

engine::Color3B BandColour(const BattleAvatar* avatar) {
    return static_cast<const engine::Node*>(avatar->ColorBand())->GetColor();
}
constexpr float kStep = 1.0f / 600.0f;

class BattleAvatarTest : public testing_support::BattleFieldBed {
protected:
    void SetUp() override {
        BattleFieldBed::SetUp();
        SetCreature(CREAT_GRIFFIN, {.speed = 6, .hp = 10});
        SetCreature(CREAT_PEASANT, {.speed = 2, .hp = 10});
        CREAT_DESC[CREAT_PEASANT].ammo.type = AMMO_NONE;
        // The griffins' still pictures, 28 x 32 points standing on the cell's centre.
        CREAT_DESC[CREAT_GRIFFIN].sprite = iWideString(L"griffin");
        for (const wchar_t* word : {L"stay", L"outline"}) {
            frames.push_back(std::make_shared<engine::SpriteFrame>(nullptr, engine::Rect{{0, 0}, {56, 64}}, false,
                                                                   engine::Point{}, engine::Size{56, 64}));
            gSpriteMgr.add(frames.back().get(), iFormat(L"creatures.griffin_%s_4x", word), true, iPoint(-28, -56),
                           iPoint());
        }
        UnitCache::Reset();
        UnitCache::init();
        ASSERT_TRUE(Show({{CREAT_GRIFFIN, 5}}, {{CREAT_PEASANT, 12}}, kField));
        avatar = field->findAvatar(&A(0));
        ASSERT_NE(avatar, nullptr);
    }
    void TearDown() override {
        ResetSoundLists();
        BattleFieldBed::TearDown();
        gSpriteMgr.Reset();
    }
    float F() const { return kD * 12.0f / BattleField::OneCellDistance(); }
    engine::Point Centre(const iPoint& cell) const { return BattleField::Map2Screen(cell); }
    bool RootAt(const iPoint& cell) const {
        const engine::Point p = avatar->Root()->GetPosition(), c = Centre(cell);
        return std::abs(p.x - c.x) < 0.01f && std::abs(p.y - c.y) < 0.01f;
    }
    void Until(float t, float& now) {
        Advance(t - now, kStep);
        now = t;
    }
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        for (const std::string& call : audio->Calls())
            if (call.rfind("PlayEffect", 0) == 0 || call.rfind("StopEffect", 0) == 0) out.push_back(call);
        return out;
    }

    platform::ScopedAudioRecorder audio;
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    BattleAvatar* avatar = nullptr;
};

TEST_F(BattleAvatarTest, EachKindOfMoveTakesItsTimeAndLeavesItsCellWhenItShould) {
    struct Case {
        const char* name;
        MOVE_ANIM_TYPE kind;
        iPoint target;
        float length;     // in frame delays f, or in act durations d for a walker
        float leavesBy;   // the root has left its cell by then (f)
        float staysTill;  // the root is still on its cell until then (f)
    };
    const iPoint home(1, 4);
    const Case cases[] = {
        {"a flier's one cell", MOVE_ANIM_18, {2, 4}, 18, 1, 0},
        {"a teleporter's jump", MOVE_ANIM_18_TELEPORT, {2, 4}, 18, 9.1f, 8.9f},
        {"a still start's pause", MOVE_ANIM_18_STILLSTART, {2, 4}, 18, 6.5f, 5.9f},
        {"a flier's long flight", MOVE_ANIM_18, {9, 0}, -1, 1, 0},
        {"a walker's two cells", MOVE_ANIM_6, {3, 4}, -2, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CREAT_DESC[CREAT_GRIFFIN].moveanimtype = c.kind;
        avatar->doEndMoving();
        avatar->Root()->SetPosition(Centre(home));
        const float f = F();
        const float dx = float(c.target.x - home.x), dy = float(c.target.y - home.y);
        // Walkers take d a cell, fliers at least 18 f.
        const float length = c.length == -2   ? 2 * kD
                             : c.length == -1 ? kD * std::sqrt(dx * dx + dy * dy)
                                              : c.length * f;
        avatar->doMove(kD, BattleField::OneCellDistance(), c.target);
        EXPECT_TRUE(avatar->isAnimated());
        EXPECT_FALSE(avatar->Badge()->IsVisible()) << "the badge hides while it moves";
        float now = 0;
        if (c.staysTill > 0) {
            Until(c.staysTill * f, now);
            EXPECT_TRUE(RootAt(home));
        }
        Until(c.leavesBy * f, now);
        EXPECT_FALSE(RootAt(home));
        Until(length - 0.02f, now);
        EXPECT_TRUE(avatar->isAnimated()) << "still moving at " << now;
        Until(length + 0.02f, now);
        EXPECT_FALSE(avatar->isAnimated()) << "done at " << now;
        EXPECT_TRUE(RootAt(c.target));
    }
}

TEST_F(BattleAvatarTest, AFlightLongerThanEighteenFramesTakesItsDistance) {
    CREAT_DESC[CREAT_GRIFFIN].moveanimtype = MOVE_ANIM_18;
    // Nine cells at d each is longer than 18 f on small hexes.
    ASSERT_GT(9 * kD, 18 * F());
    avatar->doMove(kD, BattleField::OneCellDistance(), {10, 4});
    Advance(9 * kD - 0.05f, kStep);
    EXPECT_TRUE(avatar->isAnimated());
    Advance(0.1f, kStep);
    EXPECT_FALSE(avatar->isAnimated());
}

TEST_F(BattleAvatarTest, TheOutlineShowsTheStacksPartAndADeadStackShowsNone) {
    avatar->setOutlined(BattleAvatar::OUTLINE_CURRENT);
    engine::Sprite* outline = avatar->Outline();
    EXPECT_TRUE(outline->IsVisible());
    EXPECT_EQ(outline->GetColor(), (engine::Color3B{255, 192, 0}));
    Advance(0.25f, kStep);
    const int rising = outline->GetOpacity();
    Advance(0.5f, kStep);
    const int falling = outline->GetOpacity();
    EXPECT_GT(rising, 60);
    EXPECT_LT(rising, 200) << "it pulses";
    EXPECT_GT(falling, 60);
    EXPECT_LT(falling, 200);

    avatar->setOutlined(BattleAvatar::OUTLINE_ACTIVE);
    EXPECT_EQ(outline->GetColor(), (engine::Color3B{0, 255, 255}));
    EXPECT_EQ(outline->GetOpacity(), 255);
    Advance(0.3f, kStep);
    EXPECT_EQ(outline->GetOpacity(), 255) << "no pulse";
    EXPECT_EQ(outline->NumberOfRunningActions(), 0u);

    avatar->setOutlined(BattleAvatar::OUTLINE_NONE);
    EXPECT_FALSE(outline->IsVisible());

    avatar->setOutlined(BattleAvatar::OUTLINE_CURRENT);
    A(0).SetState(iBattleGroup::ST_DEAD);
    for (const auto type : {BattleAvatar::OUTLINE_CURRENT, BattleAvatar::OUTLINE_ACTIVE}) {
        avatar->setOutlined(type);
        EXPECT_FALSE(outline->IsVisible()) << type;
        EXPECT_EQ(avatar->Outlined(), BattleAvatar::OUTLINE_NONE);
    }
    avatar->update(0);
    EXPECT_FALSE(avatar->Badge()->IsVisible()) << "nor a badge";
}

TEST_F(BattleAvatarTest, TheBadgeComesBackWithTheNewCountWhenTheBlowHasLanded) {
    iBattleGroup& peasants = B(0);
    BattleAvatar* hit = field->findAvatar(&peasants);
    EXPECT_EQ(hit->Quantity()->GetString(), "12");
    EXPECT_EQ(BandColour(hit), (engine::Color3B{150, 150, 150})) << "a neutral side";
    hit->doSuffer(kD, false, 0);
    EXPECT_FALSE(hit->Badge()->IsVisible());
    int32_t damage = 30;
    peasants.ReceiveDamage(damage);
    Advance(kD + 0.1f, kStep);
    hit->update(0);
    EXPECT_TRUE(hit->Badge()->IsVisible());
    EXPECT_EQ(hit->Quantity()->GetString(), "9");
}

TEST_F(BattleAvatarTest, TheBadgeTakesItsOwnersColour) {
    testing_support::TestBattleMember red(iBattleMember::ASSAULTER, iFurtSkills(), PID_RED);
    iBattleGroup group(iCreatGroup(CREAT_PEASANT, 3), 0, &red, battle.get(), 0);
    group.Place(iPoint(5, 5));
    BattleAvatar* shown = field->avatarFor(&group);
    EXPECT_EQ(BandColour(shown),
              (engine::Color3B{PLAYER_COLORS[PID_RED][0], PLAYER_COLORS[PID_RED][1], PLAYER_COLORS[PID_RED][2]}));
    field->EndBattle();  // before the group goes
}

TEST_F(BattleAvatarTest, AThrownMissileFliesToItsTargetAndABurstShowsOnItAtOnce) {
    const iPoint target = B(0).Pos();
    const engine::Point aimed{Centre(target).x, Centre(target).y + BattleField::OneCellDistance() / 2};
    for (const AMMO_TYPE ammo : {AMMO_THROW, AMMO_INPLACE}) {
        SCOPED_TRACE(ammo == AMMO_THROW ? "thrown" : "burst");
        CREAT_DESC[CREAT_GRIFFIN].ammo = CREAT_AMMO_DESC{ammo, iWideString(L"missile_x"), 4, iPoint()};
        field->EndBattle();
        field->BeginBattle(battle.get());
        avatar = field->avatarFor(&A(0));
        engine::Sprite* missile = avatar->Missile();
        ASSERT_NE(missile, nullptr);
        EXPECT_FALSE(missile->IsVisible());
        avatar->doShoot(kD, target, BattleField::OneCellDistance());
        EXPECT_TRUE(missile->IsVisible());
        EXPECT_TRUE(avatar->isAnimated());
        Advance(kD / 2, kStep);
        const engine::Point mid = missile->GetPosition();
        if (ammo == AMMO_THROW) {
            const engine::Point start{Centre(A(0).Pos()).x + avatar->Anchor().x,
                                      Centre(A(0).Pos()).y + avatar->Anchor().y};
            EXPECT_GT(mid.x, start.x + 1) << "on its way";
            EXPECT_LT(mid.x, aimed.x - 1);
            // Turned clockwise by its rotation, a picture drawn pointing right points at
            // the target.
            const double r = missile->GetRotation() * 3.14159265358979 / 180.0;
            const double wx = aimed.x - start.x, wy = aimed.y - start.y, w = std::sqrt(wx * wx + wy * wy);
            EXPECT_NEAR((std::cos(r) * wx - std::sin(r) * wy) / w, 1.0, 1e-3);
        } else {
            EXPECT_FLOAT_EQ(mid.x, aimed.x);
            EXPECT_FLOAT_EQ(mid.y, aimed.y);
        }
        Advance(kD / 2 + 0.05f, kStep);
        EXPECT_FALSE(missile->IsVisible());
        EXPECT_FALSE(avatar->isAnimated());
    }
}

TEST_F(BattleAvatarTest, TheShadowFallsFromThePicturesFootWhicheverWayTheStackFaces) {
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        const engine::Sprite* picture = avatar->Picture();
        const engine::Sprite* shadow = avatar->Shadow();
        const float w = picture->GetContentSize().width;
        ASSERT_GT(w, 0.0f) << "the creature's frame is there";
        const engine::Point foot = picture->ConvertToParentSpace(engine::Point{w / 2, 0});
        const engine::Point shadowFoot = shadow->ConvertToParentSpace(engine::Point{w / 2, 0});
        EXPECT_NEAR(shadowFoot.x, foot.x, 1e-3);
        EXPECT_NEAR(shadowFoot.y, foot.y, 1e-3);
        const engine::Point head =
            picture->ConvertToParentSpace(engine::Point{w / 2, picture->GetContentSize().height});
        const engine::Point shadowHead =
            shadow->ConvertToParentSpace(engine::Point{w / 2, shadow->GetContentSize().height});
        EXPECT_LT(shadowHead.x, head.x) << "back and to the left";
        EXPECT_LT(shadowHead.y, head.y) << "squashed";
        EXPECT_EQ(shadow->GetColor(), (engine::Color3B{0, 0, 0}));
        EXPECT_EQ(shadow->GetOpacity(), 100);
        avatar->doRotate();
    }
}

TEST_F(BattleAvatarTest, ATurnMirrorsThePictureItsShadowAndOutlineAboutTheCell) {
    const float x = avatar->Picture()->GetPosition().x;
    const float shadowGap = avatar->Picture()->GetPosition().x - avatar->Shadow()->GetPosition().x;
    const bool before = avatar->Facing();
    avatar->doRotate();
    EXPECT_NE(avatar->Facing(), before);
    for (engine::Sprite* part : {avatar->Picture(), avatar->Shadow(), avatar->Outline()})
        EXPECT_EQ(part->IsFlipX(), avatar->Facing());
    EXPECT_FLOAT_EQ(avatar->Picture()->GetPosition().x, -x);
    EXPECT_FLOAT_EQ(avatar->Outline()->GetPosition().x, -x);
    EXPECT_FLOAT_EQ(avatar->Picture()->GetPosition().x - avatar->Shadow()->GetPosition().x, shadowGap)
        << "the shadow keeps to the picture's foot";
    avatar->doRotate();
    EXPECT_EQ(avatar->Facing(), before);
    EXPECT_FLOAT_EQ(avatar->Picture()->GetPosition().x, x);
}

TEST_F(BattleAvatarTest, AStackWithoutWalkSoundsWalksToTheFieldsSoundAndStopsItAtTheEnd) {
    CREAT_DESC[CREAT_GRIFFIN].moveanimtype = MOVE_ANIM_6;
    COMBAT_MOVE_SOUNDS[SURF_GRASS].push(iWideString(L"combat_step_grass"));
    avatar->doBeginMoving(kD, BattleField::OneCellDistance());
    avatar->doMove(kD, BattleField::OneCellDistance(), {2, 4});
    EXPECT_NE(avatar->WalkSound(), kNoSound);
    avatar->doEndMoving();
    EXPECT_EQ(avatar->WalkSound(), kNoSound);
    const std::vector<std::string> expected = {"PlayEffect sounds/combat_step_grass.mp3 loop -> 1", "StopEffect 1"};
    EXPECT_EQ(Effects(), expected);

    audio->ClearCalls();
    CREAT_DESC[CREAT_GRIFFIN].sounds.walk.push(iWideString(L"creat_griffin_walk"));
    avatar->doMove(kD, BattleField::OneCellDistance(), {3, 4});
    ASSERT_FALSE(Effects().empty());
    EXPECT_NE(Effects()[0].find("creat_griffin_walk"), std::string::npos) << "its own sound first";
    avatar->doEndMoving();
}

TEST_F(BattleAvatarTest, ATeleporterSoundsItsLeavingAndItsArrival) {
    CREAT_DESC[CREAT_GRIFFIN].moveanimtype = MOVE_ANIM_18_TELEPORT;
    CREAT_DESC[CREAT_GRIFFIN].sounds.teleport_begin.push(iWideString(L"tp_out"));
    CREAT_DESC[CREAT_GRIFFIN].sounds.teleport_end.push(iWideString(L"tp_in"));
    avatar->doMove(kD, BattleField::OneCellDistance(), {2, 4});
    Advance(18 * F() + 0.1f, kStep);
    const std::vector<std::string> effects = Effects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_NE(effects[0].find("tp_out"), std::string::npos);
    EXPECT_NE(effects[1].find("tp_in"), std::string::npos);
    EXPECT_EQ(avatar->WalkSound(), kNoSound) << "a teleporter makes no walk sound";
}

TEST_F(BattleAvatarTest, StrikesAndBlowsSoundAtOnceAndEndAfterTheirDuration) {
    CREAT_DESC[CREAT_GRIFFIN].sounds.attack.push(iWideString(L"strike"));
    CREAT_DESC[CREAT_PEASANT].sounds.dead.push(iWideString(L"death"));
    BattleAvatar* victim = field->findAvatar(&B(0));
    avatar->doAttack(kD);
    victim->doSuffer(kD, true, kD);
    const std::vector<std::string> effects = Effects();
    ASSERT_EQ(effects.size(), 2u) << "neither waits for the delay";
    // The strike: its frame and the stay frame, a tenth of a second each where the
    // creature has them (the griffin has its stay frame), and d between.
    Advance(kD + 0.15f, kStep);
    EXPECT_FALSE(avatar->isAnimated());
    EXPECT_TRUE(victim->isAnimated()) << "the blow lands after its delay";
    Advance(kD, kStep);
    EXPECT_FALSE(victim->isAnimated());
}

}  // namespace
