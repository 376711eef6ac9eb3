// Menus and their items: a touch that begins on an item selects it and one that ends
// there activates it; toggle items change their look on release and sticky ones stay
// pressed; a second press soon after the first runs the double-press handler; the
// image, scale-9 and colour buttons show the look of their state; and an item whose
// handler takes its whole tree away returns into a living item.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/AutoreleasePool.h"
#include "platform/engine/Director.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/Menu.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/MenuItemColor.h"
#include "platform/engine/MenuItemScale9.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/TouchDispatcher.h"

namespace {

using engine::Color4B;
using engine::MakeRef;
using engine::Menu;
using engine::MenuItem;
using engine::Point;
using engine::RefPtr;
using engine::Size;

// Writes the handlers it hears, by the item's tag.
class Listener : public engine::Object {
public:
    void Pressed(engine::Object* sender) { heard.push_back("press " + Tag(sender)); }
    void Doubled(engine::Object* sender) { heard.push_back("double " + Tag(sender)); }
    std::vector<std::string> heard;
    // Runs inside the handler, before the press is written to heard, so a test can look at the
    // item or change the tree at that very moment.
    std::function<void()> also;

private:
    std::string Tag(engine::Object* sender) {
        // The hook comes before the tag is read, so the sender still has to be alive when the hook
        // returns, even if the hook took its menu away.
        if (also) also();
        // The casts are unchecked: a listener may be the target of menu items only.
        return std::to_string(static_cast<engine::Node*>(static_cast<MenuItem*>(sender))->GetTag());
    }
};

// The same w x h goes in as the rectangle in the 64 x 64 texture and as the last size, so an image
// item made from Frame(40, 20) measures 40 x 20.
std::shared_ptr<engine::SpriteFrame> Frame(float w, float h) {
    auto texture = std::make_shared<engine::Texture2D>("button.png", 64, 64);
    return std::make_shared<engine::SpriteFrame>(texture, engine::Rect{Point{0, 0}, Size{w, h}}, false, Point{},
                                                 Size{w, h});
}

class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        // The director, pool, action manager and scheduler are shared by the whole process, so a
        // test clears them on its way in as well as on its way out.
        Reset();
        engine::Director& director = engine::Director::Instance();
        // The touch helpers subtract from this height of 300; change both together.
        director.SetDesignSize(Size{400, 300});
        // The scheduler gets a pointer to a member of the fixture, and TearDown resets the
        // scheduler while that member still exists. Tests move the time with Advance.
        engine::Scheduler::Instance().SetClock(&clock);
        scene = engine::Scene::Create();
        menu = Menu::Create();
        // With the menu at the origin, an item's position in the menu is also its position on the
        // screen, so tests can touch an item at the numbers they gave to Add.
        menu->SetPosition(Point{0, 0});
        scene->AddChild(menu.Get());
        director.RunWithScene(scene.Get());
        director.StepFrame();
        listener = MakeRef<Listener>();
    }
    void TearDown() override { Reset(); }
    // When this runs from TearDown, the fixture's own references to the scene, menu and listener
    // are still held; they go later, with the fixture.
    static void Reset() {
        engine::Director::Instance().Reset();
        engine::AutoreleasePool::Instance().Drain();
        engine::ActionManager::Instance().Reset();
        engine::Scheduler::Instance().Reset();
    }
    // A 40 x 20 item centred at (x, y) of the screen, tagged.
    template <class T>
    T* Add(RefPtr<T> item, float x, float y, int tag) {
        // An item at (100, 100) covers x from 80 to 120 and y from 90 to 110, so items placed 100
        // apart do not overlap, and a touch at (300, 200) misses those at height 100.
        item->SetContentSize(Size{40, 20});
        item->SetPosition(Point{x, y});
        item->SetTag(tag);
        // This takes the place of a target the item was given before, so a press is heard as
        // "press" and the tag whatever the item's type.
        item->SetTarget(listener.Get(), engine::MakeMenuHandler(&Listener::Pressed));
        menu->AddChild(item.Get());
        // The returned pointer holds no reference. Unless the caller kept one of its own, the item
        // lives only as long as the menu keeps it.
        return item.Get();
    }
    // Touches in the screen's drawing coordinates (from the bottom left).
    static void Down(float x, float y) {
        // The dispatcher takes points measured from the top, so y is turned round: a touch at
        // height 100 goes in as 300 - 100 = 200. The id 1 is the same in Down, Move and Up, which
        // makes them one finger.
        engine::Director::Instance().GetTouchDispatcher().handleTouchesBegin({{1, Point{x, 300 - y}}});
    }
    static void Move(float x, float y) {
        engine::Director::Instance().GetTouchDispatcher().handleTouchesMove({{1, Point{x, 300 - y}}});
    }
    static void Up(float x, float y) {
        engine::Director::Instance().GetTouchDispatcher().handleTouchesEnd({{1, Point{x, 300 - y}}});
    }
    static void Tap(float x, float y) {
        // The clock does not move between the two calls, nor between two taps in a row; a test
        // that needs a gap advances it.
        Down(x, y);
        Up(x, y);
    }

    platform::ManualClock clock;
    RefPtr<engine::Scene> scene;
    RefPtr<Menu> menu;
    RefPtr<Listener> listener;
};

TEST_F(Menus, ATouchEndingOnTheItemItBeganOnActivatesIt) {
    MenuItem* a = Add(MenuItem::Create(), 100, 100, 1);
    Add(MenuItem::Create(), 200, 100, 2);
    Down(100, 100);
    EXPECT_TRUE(a->IsSelected());
    // The item keeps its pressed look and the menu keeps which item the finger is on; both have to
    // follow the touch.
    EXPECT_EQ(menu->SelectedItem(), a);
    Up(100, 100);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"press 1"}));

    Down(100, 100);
    Move(200, 100);  // onto the other item: it is pressed now, and that one ends
    EXPECT_FALSE(a->IsSelected());
    Up(200, 100);
    // This third touch leaves no entry in the list below: it begins on an item but ends off it.
    Down(100, 100);
    Move(300, 200);  // off every item
    Up(300, 200);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"press 1", "press 2"}));
}

TEST_F(Menus, TouchesOutsideTheItemsOrOnDisabledOrHiddenOnesPassOn) {
    MenuItem* disabled = Add(MenuItem::Create(), 100, 100, 1);
    disabled->SetEnabled(false);
    MenuItem* hidden = Add(MenuItem::Create(), 200, 100, 2);
    hidden->SetVisible(false);
    // This item works, so the silence of the later taps at (300, 100) comes from the menu's own
    // switches.
    Add(MenuItem::Create(), 300, 100, 3);
    // The points hit the disabled item, the hidden item and empty space in turn. Each Down gets
    // its Up, so touch 1 is over before it begins again.
    for (const Point p : {Point{100, 100}, Point{200, 100}, Point{50, 250}}) {
        Down(p.x, p.y);
        EXPECT_EQ(menu->SelectedItem(), nullptr);
        Up(p.x, p.y);
    }
    menu->SetVisible(false);
    Tap(300, 100);
    // The menu is shown again before it is disabled, so that each switch is tried alone.
    menu->SetVisible(true);
    menu->SetEnabled(false);
    Tap(300, 100);
    EXPECT_TRUE(listener->heard.empty());
}

struct Press {
    // Becomes the last part of the test's name, so it has to be unique among the rows and made of
    // letters, digits or underscores.
    const char* name;
    bool toggle;
    bool sticky;
    // After each of two presses: selected while held, then selected and on after release.
    bool heldFirst, releasedFirst, onFirst, heldSecond, releasedSecond, onSecond;
};

// TEST_P needs a fixture that carries a parameter; Menus has none, so the two are joined here.
class ItemModes : public Menus, public ::testing::WithParamInterface<Press> {};

TEST_P(ItemModes, EachPressShowsTheLookOfTheItemsMode) {
    const Press& c = GetParam();
    MenuItem* item = Add(MenuItem::Create(), 100, 100, 7);
    item->SetToggle(c.toggle);
    item->SetSticky(c.sticky);
    Down(100, 100);
    // Plain and sticky items look the same while held and differ only after the release, so the
    // look is checked at both moments.
    EXPECT_EQ(item->IsSelected(), c.heldFirst);
    Up(100, 100);
    EXPECT_EQ(item->IsSelected(), c.releasedFirst);
    EXPECT_EQ(item->IsOn(), c.onFirst);
    Down(100, 100);
    EXPECT_EQ(item->IsSelected(), c.heldSecond);
    Up(100, 100);
    EXPECT_EQ(item->IsSelected(), c.releasedSecond);
    EXPECT_EQ(item->IsOn(), c.onSecond);
    EXPECT_EQ(listener->heard.size(), 2u) << "every release runs the handler";
}

// The values are positional: after the name and the two mode flags come held, released and on for
// the first press, then the same three for the second.
INSTANTIATE_TEST_SUITE_P(Modes, ItemModes,
                         ::testing::Values(
                             // A plain item is pressed only while held.
                             Press{"Plain", false, false, true, false, false, true, false, false},
                             // A toggle looks normal while pressed off, selected once on; the
                             // second press keeps that look until its release turns it off.
                             Press{"Toggle", true, false, false, true, true, true, false, false},
                             // A sticky item stays pressed from its first press.
                             Press{"Sticky", false, true, true, true, true, true, true, true}),
                         [](const ::testing::TestParamInfo<Press>& info) { return std::string(info.param.name); });

TEST_F(Menus, ATogglesOnStateIsFlippedBeforeItsHandlerRuns) {
    MenuItem* item = Add(MenuItem::Create(), 100, 100, 1);
    item->SetToggle(true);
    std::vector<bool> seen;
    // The hook reads the state from within the handler. Flipped before the call, an item that
    // starts off gives true, then false; flipped after it, the list would be the other way round.
    listener->also = [&] { seen.push_back(item->IsOn()); };
    Tap(100, 100);
    Tap(100, 100);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(Menus, ASecondPressWithinTheIntervalRunsTheDoublePressHandlerInstead) {
    MenuItem* item = Add(MenuItem::Create(), 100, 100, 5);
    // The item now has two handlers, the single one from Add and this one. The taps come at 0,
    // 0.2, 0.4 and 1.4: the second pairs with the first, the third is as close to the second but
    // that pair is used up, and the fourth comes 1.0 after the third.
    item->SetDoublePressTarget(listener.Get(), engine::MakeMenuHandler(&Listener::Doubled));
    Tap(100, 100);
    clock.Advance(0.2);
    Tap(100, 100);
    clock.Advance(0.2);
    Tap(100, 100);  // a third press starts a new pair
    clock.Advance(1.0);
    Tap(100, 100);  // too late to pair with it
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"press 5", "double 5", "press 5", "press 5"}));

    item->SetDoublePressTarget(nullptr, nullptr);
    // The clock has not moved since the tap before, so with the handler still set this one would
    // be close enough to pair.
    Tap(100, 100);
    EXPECT_EQ(listener->heard.back(), "press 5") << "without the handler every press is single";
}

TEST_F(Menus, AHandlerThatTakesItsWholeTreeAwayReturnsIntoALivingItem) {
    // Reports its own destruction through a flag that lives outside it, since the item cannot be
    // asked once it is gone.
    struct Watched : MenuItem {
        bool* gone;
        explicit Watched(bool* g) : gone(g) {}
        ~Watched() override { *gone = true; }
    };
    bool gone = false;
    // Starts as true so that the check below also fails if the handler does not run at all.
    bool goneDuringHandler = true;
    // The reference made here is given away to Add, which leaves the menu as the item's only owner
    // in this test.
    MenuItem* item = Add(MakeRef<Watched>(&gone), 100, 100, 1);
    listener->also = [&] {
        // The layout is rebuilt: the old menu leaves the scene and nobody holds it.
        menu->RemoveFromParent();
        // The fixture's reference was the last one the test held on the menu. From here on only
        // the engine's own hold on the touched item can keep it alive while the handler returns.
        menu.Reset();
        goneDuringHandler = gone;
    };
    Tap(100, 100);
    EXPECT_FALSE(goneDuringHandler);
    // No frame is stepped and no pool is drained by the test in between, so the item has to go by
    // the end of the touch itself.
    EXPECT_TRUE(gone) << "and it goes once the touch is over";
    (void)item;
}

class Looks : public Menus {
protected:
    // The items are given bare pointers to these frames, and the fixture holds the frames for the
    // whole test.
    std::shared_ptr<engine::SpriteFrame> normal = Frame(40, 20), pressed = Frame(40, 20), off = Frame(40, 20);
};

TEST_F(Looks, AnImageItemShowsOneImageForItsState) {
    auto item = engine::MenuItemImage::Create(normal.get(), pressed.get(), off.get());
    // Checked before Add, which sets 40 x 20 itself and would hide a wrong size.
    EXPECT_EQ(item->GetContentSize(), (Size{40, 20})) << "the normal image's size";
    // Gives the first visible image in the order normal, selected, disabled, so getting the
    // selected one also means that the normal one is hidden.
    auto shown = [&]() -> engine::Node* {
        for (engine::Node* image : {item->NormalImage(), item->SelectedImage(), item->DisabledImage()})
            if (image->IsVisible()) return image;
        return nullptr;
    };
    // Add gets a copy of the reference, so the item that the lambda reads stays valid.
    engine::MenuItemImage* raw = Add(item, 100, 100, 1);
    EXPECT_EQ(shown(), raw->NormalImage());
    Down(100, 100);
    EXPECT_EQ(shown(), raw->SelectedImage());
    Up(100, 100);
    EXPECT_EQ(shown(), raw->NormalImage());
    raw->SetEnabled(false);
    EXPECT_EQ(shown(), raw->DisabledImage());
}

TEST_F(Looks, AScale9ButtonShowsItsSelectedImageWhilePressedAndSizesEveryImage) {
    RefPtr<engine::MenuItemScale9> item = engine::MenuItemScale9::create();
    // The two sprites are temporaries that let go at the end of this statement, so the button has
    // to take its own references during the call. The null stands for no disabled image.
    item->initWithNormalSprite(engine::Scale9Sprite::CreateWithSpriteFrame(normal.get()).Get(),
                               engine::Scale9Sprite::CreateWithSpriteFrame(pressed.get()).Get(), nullptr,
                               listener.Get(), engine::MakeMenuHandler(&Listener::Pressed));
    EXPECT_EQ(item->GetContentSize(), (Size{40, 20}));
    EXPECT_EQ(item->getNormalImage()->GetTag(), engine::MenuItemScale9::kNormalTag);
    EXPECT_EQ(item->getSelectedImage()->GetTag(), engine::MenuItemScale9::kSelectedTag);
    engine::MenuItemScale9* raw = Add(item, 100, 100, 1);
    // A size other than the frames' 40 x 20 shows that the item passes its size on, to the hidden
    // selected image as well.
    raw->SetContentSize(Size{60, 30});
    EXPECT_EQ(raw->getNormalImage()->GetPreferredSize(), (Size{60, 30}));
    EXPECT_EQ(raw->getSelectedImage()->GetPreferredSize(), (Size{60, 30}));
    Down(100, 100);
    EXPECT_FALSE(raw->getNormalImage()->IsVisible());
    EXPECT_TRUE(raw->getSelectedImage()->IsVisible());
    Up(100, 100);
    EXPECT_TRUE(raw->getNormalImage()->IsVisible());
    EXPECT_FALSE(raw->getSelectedImage()->IsVisible());
    raw->SetEnabled(false);
    EXPECT_TRUE(raw->getNormalImage()->IsVisible()) << "without a disabled image the normal one stays";
}

TEST_F(Looks, AScale9ImageReplacedTakesTheItemsSizeWhiteAndFullOpacity) {
    RefPtr<engine::MenuItemScale9> item = engine::MenuItemScale9::create();
    // The size is set while there is no image yet, so the one set later has to take it from the
    // item.
    item->SetContentSize(Size{80, 24});
    RefPtr<engine::Scale9Sprite> image = engine::Scale9Sprite::CreateWithSpriteFrame(normal.get());
    // Opacity and colour start far from 255 and white, so that the reset by setNormalImage can be
    // seen.
    image->SetOpacity(10);
    image->SetColor(engine::Color3B{1, 2, 3});
    item->setNormalImage(image.Get());
    EXPECT_EQ(image->GetPreferredSize(), (Size{80, 24}));
    EXPECT_EQ(image->GetOpacity(), 255);
    EXPECT_EQ(image->GetColor(), engine::kWhite3B);
    EXPECT_EQ(image->GetAnchorPoint(), (Point{0, 0}));
    RefPtr<engine::Scale9Sprite> next = engine::Scale9Sprite::CreateWithSpriteFrame(normal.get());
    item->setNormalImage(next.Get());
    // The test's own reference keeps the old sprite alive, so its parent can still be asked for.
    EXPECT_EQ(image->Parent(), nullptr) << "the old image leaves";
    item->setNormalInsetLeft(5);
    // The inset goes to the image that is in place now, not to the replaced one.
    EXPECT_FLOAT_EQ(next->GetInsets().left, 5);
    item->setDisabledInsetLeft(5);  // no disabled image: nothing to set, nothing breaks
}

TEST_F(Looks, AScale9ButtonStopsItsActionsWhenActivated) {
    RefPtr<engine::MenuItemScale9> item = engine::MenuItemScale9::create();
    engine::MenuItemScale9* raw = Add(item, 100, 100, 1);
    // The fade lasts five seconds and the clock stands still, so it cannot have ended by itself: a
    // count of 0 after the tap means that the activation stopped it.
    raw->RunAction(engine::FadeTo::Create(5.0f, 0).Get());
    Tap(100, 100);
    EXPECT_EQ(raw->NumberOfRunningActions(), 0u);
    EXPECT_EQ(listener->heard.size(), 1u);
}

TEST_F(Looks, AColourButtonShowsItsColoursWithTheAlphaAsOpacity) {
    RefPtr<engine::MenuItemColor> item = engine::MenuItemColor::create();
    engine::MenuItemColor* raw = Add(item, 100, 100, 1);
    // The colour layer gets its size through this call, so it is made here although Add has
    // already sized the item.
    raw->updateContentSize(Size{40, 20});
    EXPECT_EQ(raw->ColorLayer()->GetContentSize(), (Size{40, 20}));
    raw->setNormalColor(Color4B{255, 0, 0, 128});
    EXPECT_EQ(raw->ColorLayer()->GetColor(), (Color4B{255, 0, 0, 128}));
    EXPECT_EQ(raw->ColorLayer()->GetDisplayedOpacity(), 128);
    raw->setSelectedColor(Color4B{0, 0, 255, 255});
    EXPECT_EQ(raw->ColorLayer()->GetColor(), (Color4B{255, 0, 0, 128})) << "not selected: the layer keeps its colour";
    Down(100, 100);
    EXPECT_EQ(raw->ColorLayer()->GetColor(), (Color4B{0, 0, 255, 255}));
    raw->setSelectedColor(Color4B{0, 255, 0, 255});
    EXPECT_EQ(raw->ColorLayer()->GetColor(), (Color4B{0, 255, 0, 255})) << "selected: shown at once";
    Up(100, 100);
    EXPECT_EQ(raw->ColorLayer()->GetColor(), (Color4B{255, 0, 0, 128}));

    raw->SetSticky(true);
    Tap(100, 100);
    EXPECT_EQ(raw->ColorLayer()->GetColor(), (Color4B{0, 255, 0, 255})) << "a sticky item stays pressed";
    // The tap left the item on as well as selected, so its owner clears that state and then asks
    // for the normal look.
    raw->SetOn(false);
    raw->unselected();
    EXPECT_EQ(raw->ColorLayer()->GetColor(), (Color4B{255, 0, 0, 128})) << "until its owner releases it";
}

}  // namespace
