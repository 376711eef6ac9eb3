// The army dialogs and the creature screen as they look, drawn by the engine renderer off-screen from
// their node trees in both idioms: over the dimmed screen the panel shows its background,
// the cells their cards and rims (the chosen one lit), the creatures their standing
// pictures. The pictures stay under test-output/dialogs for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "ArmyTestBed.h"
#include "platform/render/OffscreenRenderer.h"
#include "screens/RecruitScreenUI.h"
#include "screens/WaracademyUI.h"
#include "ui/ArmyroomDialog.h"
#include "ui/CreatInfoDialog.h"
#include "ui/HeroInfoUI.h"
#include "ui/SplitArmyDialog.h"
#include "ui/UpgradeUI.h"

namespace {

using army_testbed::ArmyUiTest;
using engine::RefPtr;
using RgbaImage = render::Image;

// Channels are ints so that a difference of two of them can be negative before its absolute value
// is taken.
struct Colour {
    int r, g, b;
};

::testing::AssertionResult Near(const RgbaImage& image, const engine::Point& at, Colour want) {
    const int x = static_cast<int>(at.x);
    // Nodes measure y upwards from the bottom and image rows run down from the top, so in a
    // picture 600 high y = 10 is row 589.
    const int y = image.height - 1 - static_cast<int>(at.y);
    // A point outside has no pixel to read, so it is reported as not matching before the image is
    // touched.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return ::testing::AssertionFailure() << "off the picture";
    const uint8_t* p = image.At(x, y);
    // Each channel may be off by 8, which leaves room for blending and rounding. The plain rim's
    // red of 90 passes from 82 to 98, far from the lit rim's 240.
    if (std::abs(p[0] - want.r) <= 8 && std::abs(p[1] - want.g) <= 8 && std::abs(p[2] - want.b) <= 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << at.y << ") is " << int(p[0]) << "," << int(p[1]) << ","
                                         << int(p[2]) << ", not " << want.r << "," << want.g << "," << want.b;
}

// Whether a label drew its text: some pixel inside its rectangle is near white.
::testing::AssertionResult ShowsText(const RgbaImage& image, const engine::Node* label) {
    if (!label) return ::testing::AssertionFailure() << "no label";
    const engine::Rect r = label->ScreenRect();
    int lit = 0;
    for (int y = static_cast<int>(r.origin.y); y < static_cast<int>(r.origin.y + r.size.height); ++y)
        for (int x = static_cast<int>(r.origin.x); x < static_cast<int>(r.origin.x + r.size.width); ++x) {
            // A label may reach past the picture's edge; the part outside is skipped and the rest
            // still counts.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            const uint8_t* p = image.At(x, image.height - 1 - y);
            // The three channels add up to 765 at most, so only nearly white pixels pass 600. The
            // lit rim adds up to 528 and the panel to 158, so neither is mistaken for text.
            if (p[0] + p[1] + p[2] > 600) ++lit;
        }
    // Three pixels are asked for, so one or two stray bright ones do not pass for text.
    if (lit >= 3) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no text drawn in " << r.origin.x << "," << r.origin.y << " "
                                         << r.size.width << "x" << r.size.height;
}

// The screen behind a modal dialog, under the dialog's dimming layer.
constexpr Colour kBehind{0x40, 0x60, 0x40};
::testing::AssertionResult Dimmed(const RgbaImage& image) {
    // A corner pixel, which the dialogs' panels are expected to leave uncovered, so it shows the
    // backdrop through the dimming layer alone.
    const uint8_t* p = image.At(4, 4);
    // The backdrop adds up to 64 + 96 + 64 = 224, and losing more than 80 means the corner has to
    // come out below 144. An undimmed corner loses nothing.
    const int lost = kBehind.r + kBehind.g + kBehind.b - (p[0] + p[1] + p[2]);
    if (lost > 80) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the corner is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
}

// The atlas painter's fills (tools/gen_spriteset.py).
constexpr Colour kPanel{0x2c, 0x2a, 0x48};
constexpr Colour kRim{0x5a, 0x60, 0x88};
// The rim of a chosen cell. It is far enough from kRim in red and green for Near to tell the two
// apart.
constexpr Colour kLitRim{0xf0, 0xd0, 0x50};

// A point just inside the left edge of a cell's rim, half way up.
engine::Point OnRim(const GarrisonCellUILayer* cell) {
    const engine::Rect r = cell->Button()->ScreenRect();
    // Half a unit inside the edge: with the edge at x = 100 the point is 100.5, which Near cuts
    // down to pixel column 100. Much further in, the point would leave the rim for the card.
    return engine::Point{r.origin.x + 0.5f, r.origin.y + r.size.height * 0.5f};
}

// Mostly aimed at creature icons, where the tests expect anything but the panel's colour, since
// the exact colour depends on the picture drawn there.
engine::Point Centre(const engine::Node* node) {
    const engine::Rect r = node->ScreenRect();
    return engine::Point{r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f};
}

// Runs every test once for each device idiom. SetUp switches the idiom and fills the army, the
// test opens its dialog and taps, and Picture then draws the scene as it stands at that moment.
class ArmyPreview : public ArmyUiTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        // The idiom must be chosen before a test opens a dialog, as the layout is loaded for it. A
        // fatal failure inside the helper would otherwise only leave the helper and let SetUp
        // carry on.
        ASSERT_NO_FATAL_FAILURE(UseArmyIdiom(GetParam()));
        iArmy army;
        // Fills all six slots, with types 1, 7, 13, 19, 25 and 31 and counts 2, 5, 8, 11, 14 and
        // 17, so each cell has a different creature and count to draw.
        for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot)
            army[slot] = iCreatGroup(static_cast<CREATURE_TYPE>(6 * slot + 1), static_cast<int32_t>(3 * slot + 2));
        hero->SetArmy(army);
    }
    void TearDown() override {
        // The renderer is made last, so it is released first, before the base fixture takes down
        // its own state.
        offscreen.reset();
        ArmyUiTest::TearDown();
    }
    // Draws the scene at 800 by 600, saves it as a PNG and returns the pixels. Later taps do not
    // show in a picture already taken, so the tests tap first.
    RgbaImage Picture(const std::string& name) {
        std::string why;
        // Created at the first picture and kept for the rest of the test; a test that takes none
        // needs no renderer.
        if (!offscreen) offscreen = render::OffscreenRenderer::Create(&why);
        EXPECT_NE(offscreen, nullptr) << why;
        // EXPECT_NE records the failure but does not stop, and a function that returns a value
        // cannot use ASSERT. An image of the usual size lets the caller's checks go on without
        // leaving its bounds.
        if (!offscreen) return RgbaImage(800, 600);
        // The clear colour has to stay equal to kBehind, which Dimmed measures the loss of light
        // from.
        std::optional<RgbaImage> image = offscreen->Render(*scene, 800, 600, render::Rgba{0x40, 0x60, 0x40, 0xff});
        EXPECT_TRUE(image.has_value());
        if (!image) return RgbaImage(800, 600);
        // The idiom goes into the file name, or the second run of a test would overwrite the first
        // one's picture.
        const std::string idiom = GetParam() == DeviceMgr::kIdiomLargeScreen ? "pc" : "iphone";
        EXPECT_TRUE(
            render::WritePng(std::string(VD_TEST_OUTPUT_DIR) + "/dialogs/" + name + "-" + idiom + ".png", *image));
        return *image;
    }
    std::unique_ptr<render::OffscreenRenderer> offscreen;
};

TEST_P(ArmyPreview, TheArmyRoomShowsTheArmyTheNewcomerAndTheChoice) {
    gDialogMgr.DoModal(std::make_unique<DialogController_Armyroom>(hero, iCreatGroup(CREAT_PALADIN, 7)));
    auto* view = Shown<DialogView_Armyroom>();
    ASSERT_NE(view, nullptr);
    // Selects the third stack before the picture, so one image holds both a lit rim and plain
    // ones.
    Tap(view->Army()->Cell(2)->Button());
    const RgbaImage image = Picture("armyroom");
    const engine::Rect panel = view->Panel()->ScreenRect();
    // Twelve units in from the left edge and half way up, the panel is expected to be bare, so its
    // own fill shows there.
    EXPECT_TRUE(Near(image, engine::Point{panel.origin.x + 12, panel.origin.y + panel.size.height * 0.5f}, kPanel));
    EXPECT_TRUE(Near(image, OnRim(view->Army()->Cell(2)), kLitRim)) << "the chosen stack is lit";
    // A neighbour and the newcomer must keep the plain rim, or the lit one would say nothing about
    // the choice.
    EXPECT_TRUE(Near(image, OnRim(view->Army()->Cell(1)), kRim));
    EXPECT_TRUE(Near(image, OnRim(view->NewcomerCell()), kRim));
    for (GarrisonCellUILayer* cell : {view->Army()->Cell(0), view->Army()->Cell(5), view->NewcomerCell()}) {
        // The card and creature should cover the panel at the icon's centre; finding the panel's
        // fill there means nothing was drawn.
        EXPECT_FALSE(Near(image, Centre(cell->CreatureIcon()), kPanel)) << "a card shows";
        EXPECT_TRUE(ShowsText(image, cell->QtyLabel())) << "its count";
    }
    EXPECT_TRUE(ShowsText(image, view->TitleLabel()));
    EXPECT_TRUE(ShowsText(image, view->TextLabel()));
    EXPECT_TRUE(Dimmed(image));
}

TEST_P(ArmyPreview, TheSplitShowsBothCellsAndTheSlider) {
    // Five of twelve start in the second cell, which leaves seven in the first, so both cells have
    // a count above zero to show.
    gDialogMgr.DoModal(std::make_unique<DialogController_Splitarmy>(CREAT_GRIFFIN, 12, 5));
    auto* view = Shown<DialogView_Splitarmy>();
    ASSERT_NE(view, nullptr);
    const RgbaImage image = Picture("splitarmy");
    for (GarrisonCellUILayer* cell : {view->FirstCell(), view->SecondCell()}) {
        EXPECT_FALSE(Near(image, Centre(cell->CreatureIcon()), kPanel)) << "the creature stands in its cell";
        EXPECT_TRUE(ShowsText(image, cell->QtyLabel())) << "what it would hold";
    }
    EXPECT_TRUE(ShowsText(image, view->TitleLabel()));
    EXPECT_TRUE(Dimmed(image));
    const engine::Rect bar = view->Slider()->Bar()->ScreenRect();
    // Sampled four units in from the bar's left end, where an amount of 5 out of 12 should already
    // have filled it with the bar's own colour.
    EXPECT_TRUE(
        Near(image, engine::Point{bar.origin.x + 4, bar.origin.y + bar.size.height * 0.5f}, Colour{0xc0, 0xa0, 0x40}))
        << "the slider's bar shows the amount";
}

TEST_P(ArmyPreview, TheCreatureScreenShowsTheStackAndItsStatistics) {
    // Opens the screen on the hero's slot 3, which SetUp filled with eleven creatures of type 19.
    gDialogMgr.DoModal(std::make_unique<DialogController_CreatInfo>(hero, 3, true));
    auto* screen = Shown<CreatInfoScreenUIController>();
    ASSERT_NE(screen, nullptr);
    const RgbaImage image = Picture("creatureinfo");
    EXPECT_FALSE(Near(image, Centre(screen->Panel()->Cell()->CreatureIcon()), kPanel));
    // Checks that the label laid out glyphs at all, apart from whether they were drawn, so a
    // missing text and a missing font picture fail differently.
    EXPECT_GT(screen->Panel()->AttackLabel()->Quads().size(), 0u);
    EXPECT_TRUE(ShowsText(image, screen->Panel()->AttackLabel()));
    const engine::Rect panel = screen->Panel()->ScreenRect();
    EXPECT_TRUE(Near(image, engine::Point{panel.origin.x + 12, panel.origin.y + panel.size.height * 0.5f}, kPanel));
}

TEST_P(ArmyPreview, TheHeroPanelShowsTheHeroItsSkillsAndItsArmy) {
    // This panel is a widget and not a dialog, so the test loads it and puts it into the scene
    // itself. The RefPtr holds it for the length of the test.
    RefPtr<HeroInfoUILayer> panel = LoadWidget<HeroInfoUILayer>(L"widgets/hero-info");
    ASSERT_NE(panel, nullptr);
    // Both skills are given before updateHero, which fills the panel from the hero.
    hero->AddConstFurtSkill(FSK_MORALE, 2);
    hero->AddConstFurtSkill(FSK_LUCK, -1);
    panel->updateHero(hero, iMineralSet());
    panel->SetPosition(engine::Point{100, 120});
    // It has to be in the scene before the tap and the picture, since Picture draws only what
    // hangs from the scene.
    scene->AddChild(panel.Get(), 100);
    Tap(panel->Garrison()->Cell(1)->Button());
    const RgbaImage image = Picture("heroinfo");
    // Here the colour is the one that must not appear: finding it at the portrait's centre would
    // mean that no portrait covers it.
    EXPECT_FALSE(Near(image, Centre(panel->Portrait()), Colour{0x4a, 0x40, 0x68})) << "the portrait shows";
    EXPECT_TRUE(Near(image, OnRim(panel->Garrison()->Cell(1)), kLitRim)) << "the army's chosen stack is lit";
    // The icon's colour depends on the value, so this also shows that the +2 reached the panel.
    EXPECT_TRUE(Near(image, Centre(panel->ButtonOf(HeroInfoUILayer::BTN_MORALE)), Colour{0xa0, 0x40, 0x40}))
        << "the morale icon of +2";
}

TEST_P(ArmyPreview, TheRecruitScreenShowsTheOfferTheSliderTheCostsAndTheArmy) {
    iMineralSet treasury;
    // The treasury has to pay for more than one griffin, because the slider's range depends on
    // what the player can afford. It is set before the dialog opens and reads it.
    treasury[MINERAL_GOLD] = 2000;
    treasury[MINERAL_GEMS] = 9;
    red->SetMinerals(treasury);
    gDialogMgr.DoModal(
        std::make_unique<DialogController_Recruit>(L"Griffin Tower", hero, iCreatGroup(CREAT_GRIFFIN, 9)));
    auto* view = Shown<RecruitScreenUIController>();
    ASSERT_NE(view, nullptr);
    // Stops here if the money or the offer allows one griffin at most, as the slider would then
    // have too little range for the checks below.
    ASSERT_GT(view->Slider()->Max(), 1);
    // Raises the chosen count before the picture, so the bar and the total cost have an amount to
    // show.
    Tap(view->Slider()->UpButton());
    const RgbaImage image = Picture("recruit");
    const engine::Rect panel = view->Panel()->ScreenRect();
    EXPECT_TRUE(Near(image, engine::Point{panel.origin.x + 12, panel.origin.y + panel.size.height * 0.5f}, kPanel));
    for (GarrisonCellUILayer* cell : {view->AvailableCell(), view->ChosenCell()}) {
        EXPECT_FALSE(Near(image, Centre(cell->CreatureIcon()), kPanel)) << "the creature stands in its cell";
        EXPECT_TRUE(ShowsText(image, cell->QtyLabel()));
    }
    // One label from each part of the screen: headings, hero, both counts, treasury, single and
    // total cost, and the creature's statistics.
    for (engine::LabelBMFont* label :
         {view->TitleLabel(), view->TextLabel(), view->HeroNameLabel(), view->AvailableLabel(), view->ChosenLabel(),
          view->PlayerResources()->Label(MINERAL_GOLD), view->SingleCost()->Label(MINERAL_GOLD),
          view->TotalCost()->Label(MINERAL_GOLD), view->CreatureInfo()->AttackLabel()})
        EXPECT_TRUE(ShowsText(image, label));
    EXPECT_FALSE(Near(image, Centre(view->Army()->Cell(0)->CreatureIcon()), kPanel)) << "the hero's army shows";
    const engine::Rect bar = view->Slider()->Bar()->ScreenRect();
    EXPECT_TRUE(
        Near(image, engine::Point{bar.origin.x + 4, bar.origin.y + bar.size.height * 0.5f}, Colour{0xc0, 0xa0, 0x40}))
        << "the slider's bar shows the chosen count";
    EXPECT_TRUE(Dimmed(image));
}

TEST_P(ArmyPreview, TheUpgradeInfoShowsTheStackItsWaysAndTheCost) {
    // The dialog gets a loose stack of ten archers with no hero or army behind it, so what it
    // shows can come only from the creature's type and count.
    gDialogMgr.DoModal(std::make_unique<DialogController_UpgradeInfo>(iCreatGroup(CREAT_ARCHER, 10)));
    auto* view = Shown<DialogView_UpgradeInfo>();
    ASSERT_NE(view, nullptr);
    const RgbaImage image = Picture("upgrade-info");
    UpgradeUILayer* widget = view->Controls();
    // The archer must have two ways to upgrade, as the base creature and both results are each
    // expected to be drawn and named.
    for (CreatInfoUILayer* info : {widget->BaseInfo(), widget->FirstWayInfo(), widget->SecondWayInfo()}) {
        EXPECT_FALSE(Near(image, Centre(info->Cell()->CreatureIcon()), kPanel)) << "each creature shows";
        EXPECT_TRUE(ShowsText(image, info->TitleLabel()));
    }
    // Gold stands for the whole cost here; the other minerals are not checked.
    EXPECT_TRUE(ShowsText(image, widget->Cost()->Label(MINERAL_GOLD)));
    EXPECT_TRUE(Dimmed(image));
}

TEST_P(ArmyPreview, TheWarAcademyShowsTheArmyTheMineralsAndTheChosenStacksWays) {
    iMineralSet treasury;
    treasury[MINERAL_GOLD] = 1500;
    // As on the recruit screen, the treasury is set before the dialog is made.
    red->SetMinerals(treasury);
    gDialogMgr.DoModal(std::make_unique<DialogController_WarAcademy>(hero));
    auto* screen = Shown<WaracademyUIController>();
    ASSERT_NE(screen, nullptr);
    // The ways belong to a chosen stack, so cell 0 is tapped first; SetUp put two creatures of
    // type 1 there.
    Tap(screen->Army()->Cell(0)->Button());
    // Fatal, because the checks on the upgrade widget's icons mean nothing while it is hidden.
    ASSERT_TRUE(screen->Upgrade()->IsVisible());
    const RgbaImage image = Picture("waracademy");
    EXPECT_TRUE(Near(image, OnRim(screen->Army()->Cell(0)), kLitRim)) << "the chosen stack is lit";
    EXPECT_TRUE(ShowsText(image, screen->PlayerResources()->Label(MINERAL_GOLD)));
    // Only the creatures are checked in the three infos; their titles are covered by the upgrade
    // dialog's test.
    for (CreatInfoUILayer* info :
         {screen->Upgrade()->BaseInfo(), screen->Upgrade()->FirstWayInfo(), screen->Upgrade()->SecondWayInfo()})
        EXPECT_FALSE(Near(image, Centre(info->Cell()->CreatureIcon()), kPanel));
}

// Each test above runs twice, once with the large-screen layouts and once with the phone's.
INSTANTIATE_TEST_SUITE_P(Idioms, ArmyPreview, ::testing::Values(DeviceMgr::kIdiomLargeScreen, DeviceMgr::kIdiomPhone),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names the runs Large and Phone instead of by index. The test
                             // framework needs these suffixes to be unique and made of letters,
                             // digits or underscores.
                             return std::string(info.param == DeviceMgr::kIdiomLargeScreen ? "Large" : "Phone");
                         });

}  // namespace
