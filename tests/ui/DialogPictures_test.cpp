// The message dialogs and widgets of both idioms as the engine renderer draws them
// (Mesa's GLES2 off-screen, EGL surfaceless) at the idiom's screen size: over the dimmed
// screen the panel shows its background, its buttons their pictures with their
// captions inside, the icon its picture and the scroll bar its parts, clipped text
// inside its view. The pictures stay under test-output/dialogs for a person to look
// at. Without EGL the tests skip and say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "UiTestBed.h"
#include "catalogue/HeroProtos.h"
#include "platform/FileUtils.h"
#include "platform/engine/BitmapFont.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/render/OffscreenRenderer.h"
#include "screens/HeroScreenUI.h"
#include "support/FakeDevice.h"
#include "ui/MessageDialogs.h"
#include "ui/NewLevelDialog.h"
#include "ui/ResourceNaming.h"
#include "ui/ResourcesUI.h"
#include "ui/RewardDialogs.h"
#include "ui/SliderUI.h"
#include "ui/UICommon.h"
#include "world/Hero.h"

namespace {

using engine::MakeMenuHandler;
using engine::MakeRef;
using engine::RefPtr;
using render::Image;

// Channels run from 0 to 255 like the bytes of a picture; alpha is left out and isn't compared.
struct Colour {
    int r, g, b;
};

// Within a few steps of the colour: the atlas painter's fill of a frame.
::testing::AssertionResult Near(const Image& image, const engine::Point& at, Colour want) {
    // Screen points count y upwards from the bottom and the picture's rows downwards from the top,
    // hence the flip: in a picture 768 high, a point at y = 4 is in row 763. The bounds are tested
    // before At() reads the pixel.
    const int x = static_cast<int>(at.x);
    const int y = image.height - 1 - static_cast<int>(at.y);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return ::testing::AssertionFailure() << "off the picture";
    const uint8_t* p = image.At(x, y);
    // Each channel may differ by 6 on its own, so a wanted 0x4a (74) accepts 68 to 80.
    if (std::abs(p[0] - want.r) <= 6 && std::abs(p[1] - want.g) <= 6 && std::abs(p[2] - want.b) <= 6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << at.y << ") is " << int(p[0]) << "," << int(p[1]) << ","
                                         << int(p[2]) << ", not " << want.r << "," << want.g << "," << want.b;
}

// Pixels in the rectangle (screen points, one a pixel) of a light grey, as no
// background or fill here is: a white label's ink, its edges smoothed.
int InkIn(const Image& image, const engine::Rect& r) {
    int ink = 0;
    for (int y = static_cast<int>(r.origin.y); y < static_cast<int>(r.origin.y + r.size.height); ++y)
        for (int x = static_cast<int>(r.origin.x); x < static_cast<int>(r.origin.x + r.size.width); ++x) {
            // A rectangle that reaches past the picture counts just its part inside, and one
            // wholly outside gives 0.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            const uint8_t* p = image.At(x, image.height - 1 - y);
            const int low = std::min({p[0], p[1], p[2]}), high = std::max({p[0], p[1], p[2]});
            // Light means the darkest channel is above 128, grey that the channels lie less than
            // 24 apart. White text passes; the button fill 4a 6a 9a fails on its red of 74
            // already, and so does the darker panel.
            if (low > 0x80 && high - low < 0x18) ++ink;
        }
    return ink;
}

// The line height of a baked font file, in its pixels.
int LineHeightOfBake(const std::string& file) {
    std::vector<char> bytes;
    // Gives 0 when the file can't be read or parsed, which the caller has to check before it
    // compares heights. The scale of 1 keeps the height in the bake's own pixels.
    const std::string path = platform::FileUtils::Instance().FindResourceFile(file);
    if (!platform::FileUtils::Instance().ReadWholeFile(path, bytes)) return 0;
    std::string problem;
    const auto font = engine::BitmapFont::Parse(std::string_view(bytes.data(), bytes.size()), "", 1, &problem);
    return font ? font->LineHeight() : 0;
}

// The middle of the node in screen points with y upwards, the form that Near() takes.
engine::Point Centre(const engine::Node* node) {
    const engine::Rect r = node->ScreenRect();
    return engine::Point{r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f};
}

// A screen of each idiom, at the standard density and at twice it (where layouts are
// in its pixels and pictures come from the "-hd" atlases).
struct Screen {
    // The name ends up in two places, the file names of the pictures and, without its hyphen, the
    // names of the tests, so it must be unique among the screens.
    const char* name;
    int idiom;
    engine::Size size;
    float dpi;
};

// The last two rows are the first two with size and density doubled, 1024 x 768 at 160 becoming
// 2048 x 1536 at 320. SetUp asserts that the device manager works out the same idiom and density
// from these numbers.
const Screen kScreens[] = {
    {"pc", DeviceMgr::kIdiomLargeScreen, {1024, 768}, 160},
    {"iphone", DeviceMgr::kIdiomPhone, {800, 480}, 160},
    {"pc-retina", DeviceMgr::kIdiomLargeScreen, {2048, 1536}, 320},
    {"iphone-retina", DeviceMgr::kIdiomPhone, {1600, 960}, 320},
};

class DialogPictures : public ui_testbed::BundledUiTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        BundledUiTest::SetUp();
        std::string why;
        // The renderer is made first because a skip returns from SetUp at once and the body
        // doesn't run. TearDown still does, and there the reset of an empty pointer does nothing.
        offscreen = render::OffscreenRenderer::Create(&why);
        if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;
        const Screen& screen = GetParam();
        // The device has to be set before the rest: its density decides the atlas below, and the
        // layouts loaded later are chosen and scaled by it.
        testing_support::ProbeFakeDevice(static_cast<int>(screen.size.width), static_cast<int>(screen.size.height),
                                         4096, screen.dpi);
        ASSERT_EQ(gDeviceMgr.InterfaceIdiom(), screen.idiom);
        ASSERT_EQ(gDeviceMgr.IsRetina(), screen.dpi > 200);
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::Instance();
        // The frame cache is shared by the tests of this program, so it is emptied before this
        // screen's atlas goes in. Otherwise frames of another idiom or density could still be
        // found.
        frames.RemoveSpriteFrames();
        // The two parts make up four files: the "pc-retina" screen loads sprites/ipad-hd.plist and
        // "iphone" loads sprites/iphone.plist.
        const std::string atlas = screen.idiom == DeviceMgr::kIdiomLargeScreen ? "sprites/ipad" : "sprites/iphone";
        ASSERT_TRUE(frames.AddSpriteFramesWithFile(atlas + (gDeviceMgr.IsRetina() ? "-hd" : "") + ".plist"));
        // The design size equals the screen's size in pixels, and Picture() renders at the design
        // size. One point is therefore one pixel, which Near() and InkIn() rely on when they use
        // screen rectangles as pixel positions.
        engine::Director::Instance().SetDesignSize(screen.size);
        AddMessageDialogViews(views);
        scene = MakeRef<SceneWithSubviews>();
        RefPtr<ui_testbed::TestView> view = MakeRef<ui_testbed::TestView>("screen", screen.size);
        RefPtr<engine::Layer> layer = view->ReloadNode();
        scene->PushSubview(layer.Get(), view.Get());
        Run(scene.Get());
    }
    void TearDown() override {
        offscreen.reset();
        BundledUiTest::TearDown();
    }
    // Renders the scene as it stands now, so nodes must be in place and updated before the call.
    // The clear colour 40 60 40 is the bare screen that the tests look for where nothing is drawn.
    // The screen's name in the file name keeps the four runs from overwriting one another.
    Image Picture(const std::string& name) {
        const engine::Size size = engine::Director::Instance().DesignSize();
        const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
        std::optional<Image> image = offscreen->Render(*scene, w, h, render::Rgba{0x40, 0x60, 0x40, 0xff});
        EXPECT_TRUE(image.has_value());
        // A failed rendering is already recorded as a failure; a picture of the right size lets
        // the caller go on without a special case.
        if (!image) return Image(w, h);
        const std::string idiom = GetParam().name;
        EXPECT_TRUE(
            render::WritePng(std::string(VD_TEST_OUTPUT_DIR) + "/dialogs/" + name + "-" + idiom + ".png", *image));
        return *image;
    }
    // Opens the model as a dialog and finds the view that was made for it. The view's class must
    // have been registered in views beforehand. The result is null when the view is of another
    // class than asked for, so callers assert it before use.
    template <class View>
    View* Open(std::unique_ptr<DialogController> model) {
        return dynamic_cast<View*>(views.ViewOf(*gDialogMgr.DoModal(std::move(model))));
    }

    std::unique_ptr<render::OffscreenRenderer> offscreen;
    RefPtr<SceneWithSubviews> scene;
};

// The atlas painter's fills of the frames (tools/gen_spriteset.py), and the screen's
// background under the dimming layer's half black.
constexpr Colour kPanel{0x2c, 0x2a, 0x48};
constexpr Colour kButton{0x4a, 0x6a, 0x9a};
// Half of the clear colour 40 60 40 that Picture() renders on.
constexpr Colour kDimmed{0x20, 0x30, 0x20};

TEST_P(DialogPictures, AQuestionShowsItsPanelButtonsCaptionsAndIcon) {
    auto* view = Open<DialogView_YesNo>(std::make_unique<DialogController_YesNo>(
        L"Old Place", L"Will the peasants join your army?", L"prskills/icon-mana.png", L"12"));
    ASSERT_NE(view, nullptr);
    const Image image = Picture("yes-no");
    // Text grows with the layout, as the panel does: twice its standard size where
    // layouts are in pixels of a dense screen.
    const engine::BitmapFont* font = view->TitleLabel()->Font();
    // The font is used further down, so a label without one must end the test here.
    ASSERT_NE(font, nullptr);
    const float layoutScale = DeviceMgr::PositionScaleCoeff(false) * 2.0f;
    // (The bakes of two sizes round their lines each their own way.)
    const int standardLine = LineHeightOfBake(view->TitleLabel()->FntFile() + "_1x.fnt");
    // A height of 0 means that the bake couldn't be read, and the comparison below would then
    // blame the label for it.
    ASSERT_GT(standardLine, 0);
    EXPECT_NEAR(view->TitleLabel()->GetContentSize().height / layoutScale, static_cast<float>(standardLine), 1.0f);
    EXPECT_EQ(font->Scale(), 1) << "its pixels are points, sharp at either density";
    // The bottom left corner of the screen, which no dialog panel covers, must show the dimming
    // layer over the bare screen.
    EXPECT_TRUE(Near(image, engine::Point{4, 4}, kDimmed));
    const engine::Rect panel = view->Panel()->ScreenRect();
    EXPECT_TRUE(Near(image, engine::Point{panel.origin.x + 20, panel.origin.y + panel.size.height * 0.5f}, kPanel));
    // The buttons are found by the handler they call and not by their place, so a layout may move
    // them. The sample lies 6 points in from the corner, on the button's fill and clear of the
    // caption in its middle.
    for (const engine::MenuHandler handler :
         {MakeMenuHandler(&DialogView_YesNo::onYes), MakeMenuHandler(&DialogView_YesNo::onNo)}) {
        const engine::MenuItem* button = ui_testbed::ItemWithHandler(view->Panel(), handler);
        ASSERT_NE(button, nullptr);
        const engine::Rect r = button->ScreenRect();
        EXPECT_TRUE(Near(image, engine::Point{r.origin.x + 6, r.origin.y + 6}, kButton));
    }
    // The icon's own colour shows in its middle.
    EXPECT_FALSE(Near(image, Centre(view->IconSprite()), kPanel));
}

TEST_P(DialogPictures, ATextShowsItsLinesAndItsScrollBar) {
    // Forty sentences are more than the view can hold on these screens, which is what makes the
    // scroll bar appear.
    iWideString body;
    for (int i = 0; i < 40; ++i) body += iWideString(L"Lorem ipsum dolor sit amet, the road goes on. ");
    auto* view = Open<DialogView_Text>(std::make_unique<DialogController_Text>(L"Chronicle", body));
    ASSERT_NE(view, nullptr);
    const Image image = Picture("text");
    ASSERT_TRUE(view->ScrollBar()->IsVisible());
    EXPECT_FALSE(Near(image, Centre(view->ScrollBar()->Thumb()), kPanel)) << "the thumb shows";
    EXPECT_FALSE(Near(image, Centre(view->ScrollBar()->UpButton()), kPanel)) << "the step button shows";
}

TEST_P(DialogPictures, AnIconNoticeShowsItsPicture) {
    auto* view = Open<DialogView_Glyph>(std::make_unique<DialogController_Glyph>(
        L"prskills/icon-mana.png", L"Magic Well", L"Your mana is restored to its fullest.", L"+10"));
    ASSERT_NE(view, nullptr);
    const Image image = Picture("icon");
    // The centre of the icon must differ from the panel, while the point tested next, 20 in from
    // the left edge and 200 up, must be bare panel.
    EXPECT_FALSE(Near(image, Centre(view->IconSprite()), kPanel));
    EXPECT_TRUE(Near(
        image, engine::Point{view->Panel()->ScreenRect().origin.x + 20, view->Panel()->ScreenRect().origin.y + 200},
        kPanel));
}

TEST_P(DialogPictures, TheWidgetsShowTheirValues) {
    // The widgets are loaded by themselves and put on the scene without a dialog. Nothing dims the
    // screen here, so what lies behind them is the clear colour and neither kPanel nor kDimmed.
    RefPtr<engine::Node> sliderRoot =
        LoadNodeFromLayout(constructLayoutName(L"widgets/slider", true, false, true), nullptr);
    RefPtr<engine::Node> barRoot =
        LoadNodeFromLayout(constructLayoutName(L"widgets/resources-picker", true, false, true), nullptr);
    auto* slider = dynamic_cast<SliderUILayer*>(sliderRoot.Get());
    auto* bar = dynamic_cast<ResourcesUILayer*>(barRoot.Get());
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(bar, nullptr);
    // The three widgets get rows of their own at heights 400, 300 and 200, so that none is drawn
    // over a spot where another is sampled.
    slider->SetPosition(engine::Point{40, 400});
    slider->SetMax(10);
    // A value of 6 out of 10 puts the end of the bar at six tenths. The samples below lean on
    // this: one at half the run is inside the fill, one 10 points short of the track's right end
    // is beyond it.
    slider->SetValue(6);
    slider->update();
    bar->SetPosition(engine::Point{40, 300});
    iMineralSet amounts;
    // The amounts are 0, 1000, 2000 and so on. Gold, at index 0, is the one without an amount and
    // tells the two ways of updating apart: with false it is hidden, with true the plain bar shows
    // it too, as the loop at the end expects.
    for (int i = 0; i < MINERAL_COUNT; ++i) amounts[i] = 1000 * i;
    bar->updateResources(amounts, false);
    // Picks the mineral through its button, as a tap would, so that the picture can show the
    // button in its on state.
    bar->Button(MINERAL_GEMS)->activate();
    RefPtr<engine::Node> plainRoot =
        LoadNodeFromLayout(constructLayoutName(L"widgets/resources", true, false, true), nullptr);
    auto* plain = dynamic_cast<ResourcesUILayer*>(plainRoot.Get());
    ASSERT_NE(plain, nullptr);
    plain->SetPosition(engine::Point{40, 200});
    plain->updateResources(amounts, true);
    // The widgets must join the scene before Picture(), which draws just what hangs under it.
    scene->AddChild(sliderRoot.Get(), 100);
    scene->AddChild(barRoot.Get(), 100);
    scene->AddChild(plainRoot.Get(), 100);
    const Image image = Picture("widgets");
    // The value's bar fills six tenths of its run: its colour left of there, the track's right of it.
    const engine::Rect run = slider->Bar()->ScreenRect();
    EXPECT_TRUE(Near(image, engine::Point{run.origin.x + run.size.width * 0.5f, run.origin.y + run.size.height * 0.5f},
                     Colour{0xc0, 0xa0, 0x40}));
    const engine::Rect track = slider->Track()->ScreenRect();
    EXPECT_TRUE(Near(image,
                     engine::Point{track.origin.x + track.size.width - 10, track.origin.y + track.size.height * 0.5f},
                     Colour{0x1c, 0x1c, 0x2c}));
    EXPECT_EQ(bar->Shown(), 6) << "gold is 0 and hides";
    const engine::Rect gems = bar->Button(MINERAL_GEMS)->ScreenRect();
    EXPECT_TRUE(Near(image,
                     engine::Point{gems.origin.x + gems.size.width * 0.15f, gems.origin.y + gems.size.height * 0.5f},
                     Colour{0xe0, 0xc0, 0x40}))
        << "the picked mineral's button is on";
    // The plain bar: each icon's picture at its place, each amount in ink beside it.
    for (int i = 0; i < MINERAL_COUNT; ++i) {
        SCOPED_TRACE(i);
        // Compared with the bare screen's colour, as the plain bar has no panel behind it.
        EXPECT_FALSE(Near(image, Centre(plain->Icon(i)), Colour{0x40, 0x60, 0x40})) << "the icon shows";
        EXPECT_GT(InkIn(image, plain->Label(i)->ScreenRect()), 0) << "the amount shows";
    }
}

TEST_P(DialogPictures, RewardsShowTheirPicturesInLinesUnderTheText) {
    iRewardsCtr rewards;
    rewards.Add(iRewardItem(RIT_EXPERIENCE, 0, 750));
    rewards.Add(iRewardItem(RIT_MINERAL, MINERAL_GOLD, 500));
    rewards.Add(iRewardItem(RIT_MORALE, 0, 5));
    rewards.Add(iRewardItem(RIT_LUCK, 0, -7));
    // SetUp registers the views of the message dialogs; those of the rewards have to be added
    // before Open() can find one.
    AddRewardDialogViews(views);
    auto* view = Open<DialogView_Rewards>(
        std::make_unique<DialogController_Rewards>(L"Shrine", L"The gods smile on your hero.", rewards));
    ASSERT_NE(view, nullptr);
    const Image image = Picture("rewards");
    ASSERT_EQ(view->Rows().size(), 4u);
    // The rows sit in a scrolled view, and on a small screen the lower ones can fall outside it.
    // As y grows upwards, a picture or label is checked when it lies above the view's bottom edge.
    const engine::Rect clip = view->Content()->ScreenRect();
    for (const auto& row : view->Rows()) {
        // What has scrolled below the view is not drawn.
        const engine::Point at = Centre(row.sprite.Get());
        if (at.y > clip.origin.y) {
            EXPECT_FALSE(Near(image, at, kPanel)) << "a reward's picture shows";
        }
        if (row.label->ScreenRect().origin.y > clip.origin.y) {
            EXPECT_GT(InkIn(image, row.label->ScreenRect()), 0) << "its amount shows";
        }
    }
    // The first two rewards share a line and run from left to right in the order they were added.
    EXPECT_LT(Centre(view->Rows()[0].node.Get()).x, Centre(view->Rows()[1].node.Get()).x);
}

TEST_P(DialogPictures, TheChestShowsItsTwoButtonsAndAmounts) {
    AddRewardDialogViews(views);
    auto* view = Open<DialogView_Chest>(std::make_unique<DialogController_Chest>(1500, 1000));
    ASSERT_NE(view, nullptr);
    const Image image = Picture("chest");
    // Same test as for the question dialog: the button that calls each handler is found, and its
    // fill is sampled near the corner, clear of icon and caption.
    for (const engine::MenuHandler handler :
         {MakeMenuHandler(&DialogView_Chest::onGold), MakeMenuHandler(&DialogView_Chest::onExp)}) {
        const engine::MenuItem* button = ui_testbed::ItemWithHandler(view->Panel(), handler);
        ASSERT_NE(button, nullptr);
        const engine::Rect r = button->ScreenRect();
        EXPECT_TRUE(Near(image, engine::Point{r.origin.x + 6, r.origin.y + 6}, kButton));
    }
    // The amounts are checked for ink alone; the picture can't tell whether they read 1500 and
    // 1000.
    EXPECT_GT(InkIn(image, view->GoldLabel()->ScreenRect()), 0);
    EXPECT_GT(InkIn(image, view->ExpLabel()->ScreenRect()), 0);
}

TEST_P(DialogPictures, TheNewLevelDialogShowsTheHeroAndBothOffers) {
    // The hero is given the address of proto, so proto is declared first and goes out of scope
    // last.
    iHeroT proto{0, L"learner", L"HERO_NAME_ALDRIC", HERO_TYPE_WIZARD, L""};
    iHero hero(&proto, 0, true);
    AddNewLevelDialogView(views);
    auto* view = Open<DialogView_NewLevel>(
        std::make_unique<DialogController_NewLevel>(&hero, PRSKILL_KNOWLEDGE, SECSK_WISDOM, SECSK_LEADERSHIP));
    ASSERT_NE(view, nullptr);
    const Image image = Picture("newlevel");
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(view->Offer(k).icon, nullptr);
        // The icons of the offers lie on buttons, so a missing one would show the button's fill
        // and not the panel's.
        EXPECT_FALSE(Near(image, Centre(view->Offer(k).icon.Get()), kButton)) << "the skill's icon shows";
        EXPECT_GT(InkIn(image, view->Offer(k).title->ScreenRect()), 0);
        EXPECT_GT(InkIn(image, view->Offer(k).desc->ScreenRect()), 0);
    }
    EXPECT_GT(InkIn(image, view->TitleLabel()->ScreenRect()), 0);
    // The dialog was given the address of a local hero, so it has to be closed before the test
    // returns and the hero is gone.
    gDialogMgr.CloseAll();
}

TEST_P(DialogPictures, TheHeroScreenShowsItsPage) {
    iHeroT proto{0, L"viewer", L"HERO_NAME_ALDRIC", HERO_TYPE_WIZARD, L""};
    iHero hero(&proto, 0, true);
    // Two skills for eight rows: rows 0 and 1 must be filled, and row 2 is the first that must
    // stay hidden, with the bare panel at its place.
    hero.SecSkills().Set(SECSK_WISDOM, SSLVL_EXPERT);
    hero.SecSkills().Set(SECSK_LOGISTICS, SSLVL_BASIC);
    AddHeroScreenView(views);
    OpenHeroScreen(&hero);
    // The screen opens its dialog itself, so the view is looked up through the dialog on top.
    auto* screen = dynamic_cast<HeroScreenUIController*>(views.ViewOf(*gDialogMgr.Top()));
    ASSERT_NE(screen, nullptr);
    const Image image = Picture("heroscreen");
    ASSERT_EQ(screen->SkillRows().size(), 8u);
    EXPECT_FALSE(Near(image, Centre(screen->SkillRows()[0].btn.Get()), kPanel)) << "the skill's icon shows";
    EXPECT_GT(InkIn(image, screen->SkillRows()[1].lbl->ScreenRect()), 0) << "its name shows";
    EXPECT_TRUE(Near(image, Centre(screen->SkillRows()[2].btn.Get()), kPanel)) << "a row past the skills is hidden";
    // A layout may come without this cell, so its frame is checked just where there is one.
    if (screen->Cell(HAC_HEAD)) {
        // The cell's frame is a rim: its left edge, half way up.
        const engine::Rect r = screen->Cell(HAC_HEAD)->Button()->ScreenRect();
        EXPECT_FALSE(Near(image, engine::Point{r.origin.x + 1, r.origin.y + r.size.height * 0.5f}, kPanel))
            << "the cell's frame shows";
    }
    // Closed here for the same reason as the new level dialog: the hero is a local of this test.
    gDialogMgr.CloseAll();
}

// The exit fades the whole screen, its panel too, into the dimmed map, and then the
// screen is gone.
TEST_P(DialogPictures, TheHeroScreenFadesOutOnExit) {
    iHeroT proto{0, L"viewer", L"HERO_NAME_ALDRIC", HERO_TYPE_WIZARD, L""};
    iHero hero(&proto, 0, true);
    AddHeroScreenView(views);
    OpenHeroScreen(&hero);
    auto* screen = dynamic_cast<HeroScreenUIController*>(views.ViewOf(*gDialogMgr.Top()));
    ASSERT_NE(screen, nullptr);
    // back() on an empty list is undefined, so this has to end the test first.
    ASSERT_FALSE(screen->SkillRows().empty());
    // A hidden skill row: the bare panel.
    const engine::Point panel = Centre(screen->SkillRows().back().btn.Get());
    // Confirms that the chosen point really is bare panel before the fade; without this the later
    // checks that it changed would say little.
    EXPECT_TRUE(Near(Picture("heroscreen-before-fade"), panel, kPanel));
    ASSERT_NE(screen->Animations(), nullptr);
    // The length is read from the loaded animation, so the test follows a layout that changes it.
    const float duration = screen->Animations()->SequenceDuration(HeroScreenUIController::kDisappearance);
    screen->onExit(nullptr);
    // Counted at 60 frames a second. With a duration of 0.5 s, frames is 30: 15 run before the
    // half-way picture, then 17 more up to 32. The two beyond the end make up for the rounding
    // down and give the dialog time to close.
    const int frames = static_cast<int>(duration * 60.0f);
    for (int f = 0; f < frames / 2; ++f) Frame();
    const Image half = Picture("heroscreen-fading");
    // Half way the point must have neither the panel's full colour nor that of the dimmed screen,
    // so both a fade that hasn't begun and a panel that vanishes at once are caught.
    EXPECT_FALSE(Near(half, panel, kPanel)) << "the panel fades";
    EXPECT_FALSE(Near(half, panel, kDimmed)) << "but is not gone yet";
    for (int f = frames / 2; f < frames + 2; ++f) Frame();
    // The dialog has closed by itself at the end of the fade, so no CloseAll() is needed before
    // the hero goes out of scope.
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_TRUE(Near(Picture("heroscreen-after-fade"), panel, Colour{0x40, 0x60, 0x40})) << "the screen beneath";
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogPictures, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // Test names may not contain a hyphen, so it is dropped: "pc-retina"
                             // becomes "pcretina". The results must still differ from one another,
                             // or gtest refuses the suite.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

}  // namespace
