// Layout loading through the shared node-class registry: the game's classes are
// registered once, in their order, under their layout names; a file that gives no tree
// is one critical line; the animation manager outlives the load; layout units follow
// the device and the force-HD option; and each fault of a file is one warning in "vd"
// naming the file and the element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestBed.h"
#include "platform/engine/Scale9Sprite.h"
#include "support/FakeDevice.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/Dialog.h"
#include "ui/RootLayers.h"
#include "ui/ScrollBarUI.h"
#include "ui/UICommon.h"

namespace {

using engine::MakeRef;
using engine::Node;
using engine::Point;
using engine::RefPtr;

// Loads small layout files and checks the node tree, the calls on the owner and the log lines that
// come out. A test passes a path and an owner to LoadNodeFromLayout, which makes nodes through the
// shared class library, offers named members for binding and reports faults to the log. The
// fixture captures that log from the start, so a test can demand an exact number of problems.
// Where a test asks for it, the load also hands back the animation manager, which can run
// sequences after the caller has dropped the tree.
iWideString Fixture(const std::string& name) {
    return iWideString(testing_support::FixturePath("layouts/" + name).c_str());
}

// A controller that takes "title" and hears its sequences end.
class Owner : public ViewController {
public:
    // The tests load the layouts themselves, so this controller has no node of its own to build.
    engine::RefPtr<engine::Layer> ReloadNode() override { return nullptr; }
    bool onAssignLayoutMember(const std::string& name, Node* node) override {
        if (name != "title") return false;
        // The reference keeps the node alive, and a second binding of the name would show as a
        // second entry.
        titles.emplace_back(node);
        return true;
    }
    void completedAnimationSequenceNamed(const std::string& name) override { ended.push_back(name); }
    std::vector<RefPtr<Node>> titles;
    std::vector<std::string> ended;
};

class LayoutLoading : public ui_testbed::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        owner = MakeRef<Owner>();
    }
    void TearDown() override {
        // Some tests probe a fake device into the global manager; without the reset its density
        // would carry over and change the layout units of later tests.
        gDeviceMgr.Reset();
        UiTest::TearDown();
    }
    RefPtr<Owner> owner;
    // As a member it starts capturing before SetUp runs, so a problem logged there would count as
    // well.
    testing_support::LogCapture log;
};

TEST_F(LayoutLoading, TheGameClassesAreRegisteredOnceInTheirOrder) {
    const std::vector<std::string> order = {"MenuUILayer",
                                            "WorldUILayer",
                                            "BattleUILayer",
                                            "TurnSequenceUILayer",
                                            "HeroScreenUILayer",
                                            "DialogBaseLayer",
                                            "CreatInfoUILayer",
                                            "LoadingUILayer",
                                            "CastleUILayer",
                                            "ResourcesUILayer",
                                            "RecruitUILayer",
                                            "CreatCellUILayer",
                                            "MeetingUILayer",
                                            "SwitcherIndicatorUILayer",
                                            "SaveloadUILayer",
                                            "SettingsUILayer",
                                            "GarrisonCellUILayer",
                                            "SingleGarrisonUILayer",
                                            "SpellbookUILayer",
                                            "HeroInfoUILayer",
                                            "ArtifactCellUILayer",
                                            "ArtCtrUILayer",
                                            "HeroCastleSelectUILayer",
                                            "StaticHeroCastleSelectUILayer",
                                            "RecruitScreenUILayer",
                                            "WaracademyUILayer",
                                            "UpgradeUILayer",
                                            "InfobarUILayer",
                                            "ProgressBarUILayer",
                                            "ScrollBarUILayer",
                                            "SliderUILayer"};
    std::vector<std::string> rows;
    std::vector<std::string> built;
    for (const CommonNodeLibrary::GameClass& row : CommonNodeLibrary::GameClasses()) {
        rows.push_back(row.layoutName);
        // A row may come without a loader: its name keeps its place in the table but is not
        // expected in the library.
        if (row.loader) built.push_back(row.layoutName);
    }
    EXPECT_EQ(rows, order);

    engine::NodeLoaderLibrary* library = CommonNodeLibrary::library();
    // Taken before the two loads, so that a load which registered the classes again would raise
    // the count.
    const size_t count = library->Count();
    ASSERT_NE(LoadNodeFromLayout(Fixture("castle-root.xml"), owner.Get()), nullptr);
    ASSERT_NE(LoadNodeFromLayout(Fixture("castle-root.xml"), owner.Get()), nullptr);
    EXPECT_EQ(CommonNodeLibrary::library(), library);
    EXPECT_EQ(library->Count(), count) << "loading again registers nothing";
    // The game's classes follow the engine's, in the table's order.
    const std::vector<std::string>& names = library->ClassNames();
    ASSERT_GE(names.size(), built.size());
    // Compares the tail of the library: its last built.size() names must be the game's, in table
    // order, which leaves the engine's in front.
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(built.size()), names.end()), built);
    for (const char* engineClass : {"MenuItemScale9", "MenuItemColor", "Scale9Sprite", "ScrollView", "TilingSprite"})
        EXPECT_NE(library->LoaderForClass(engineClass), nullptr) << engineClass;
}

TEST_F(LayoutLoading, TheCastleLayoutNameMakesTheCastleScreensLayer) {
    RefPtr<Node> root = LoadNodeFromLayout(Fixture("castle-root.xml"), owner.Get());
    ASSERT_NE(root, nullptr);
    // The table lists CastleUILayer but no CastleScreenUILayer, so a layout's class name need not
    // be the name of the C++ type it makes.
    EXPECT_NE(dynamic_cast<CastleScreenUILayer*>(root.Get()), nullptr);
    EXPECT_NE(dynamic_cast<DialogBaseLayer*>(root->ChildByTag(1)), nullptr);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(LayoutLoading, AMissingFileGivesNothingAndOneCriticalLine) {
    const iWideString path(L"layouts/pc/any/dialog/no-such-dialog-pc.xml");
    EXPECT_EQ(LoadNodeFromLayout(path, owner.Get()), nullptr);
    const auto critical = log.Find(logkit::LEVEL_CRITICAL);
    ASSERT_EQ(critical.size(), 1u) << log.Dump();
    EXPECT_EQ(critical[0].group, "vd");
    EXPECT_EQ(critical[0].message, "couldn't load node from file: layouts/pc/any/dialog/no-such-dialog-pc.xml");
    // Checked before the second load below, which fails on the same path and may log again.
    EXPECT_EQ(log.Problems(), 1u);

    RefPtr<engine::AnimationManager> manager;
    EXPECT_EQ(LoadNodeFromLayout(path, owner.Get(), manager), nullptr);
    // A caller may therefore use the manager without a null check even when the returned tree is
    // null.
    EXPECT_NE(manager, nullptr) << "the manager is handed back all the same";
}

TEST_F(LayoutLoading, TheAnimationManagerOfALayoutLivesWithItsCaller) {
    RefPtr<engine::AnimationManager> manager;
    RefPtr<Node> root = LoadNodeFromLayout(Fixture("sequences.xml"), owner.Get(), manager);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(manager, nullptr);
    root.Reset();
    // A count of 1 after the tree is dropped shows that neither the loader nor the owner kept the
    // manager.
    EXPECT_EQ(manager->RetainCount(), 1u) << "the caller's reference is the only one";
    ASSERT_TRUE(manager->RunAnimationsForSequenceNamed("glow"));
    // The test's own root reference is gone by now; the tree is still reached through the manager,
    // which must keep it alive for its animations.
    Node* glow = manager->GetRootNode()->Children()[0];
    // 40 frames of 1/60 s move the manual clock on by about 0.67 s, which has to cover the whole
    // sequence.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(glow->GetOpacity(), 255);
    EXPECT_EQ(owner->ended, (std::vector<std::string>{"glow"})) << "the owner hears the end";
}

TEST_F(LayoutLoading, LayoutUnitsFollowTheDeviceAndTheForceHDOption) {
    testing_support::ProbeFakeDevice(1024, 768, 4096);  // a standard-density screen
    RefPtr<Node> standard = LoadNodeFromLayout(Fixture("units.xml"), owner.Get());
    // The extra argument forces HD on the same screen, and lengths double: position 50, 25 becomes
    // 100, 50, and the left inset goes from 4 to 8.
    RefPtr<Node> hd = LoadNodeFromLayout(Fixture("units.xml"), owner.Get(), true);
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(hd, nullptr);
    auto* small = dynamic_cast<engine::Scale9Sprite*>(standard->ChildByTag(1));
    auto* large = dynamic_cast<engine::Scale9Sprite*>(hd->ChildByTag(1));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(small->GetPosition(), (Point{50, 25}));
    EXPECT_EQ(small->GetContentSize(), (engine::Size{20, 10}));
    EXPECT_FLOAT_EQ(small->GetInsets().left, 4);
    EXPECT_EQ(large->GetPosition(), (Point{100, 50}));
    EXPECT_EQ(large->GetContentSize(), (engine::Size{40, 20}));
    EXPECT_FLOAT_EQ(large->GetInsets().left, 8);
    // The root's size is a share of the 800 x 600 design window set by UiTest, not of the 1024 x
    // 768 screen: the full width and a third of the height.
    EXPECT_EQ(standard->GetContentSize(), (engine::Size{800, 200})) << "shares of the window are not scaled";

    testing_support::ProbeFakeDevice(2048, 1536, 4096, 264);  // a dense one counts as HD
    // The force flag is left out here, so the doubled position comes from the device alone.
    RefPtr<Node> dense = LoadNodeFromLayout(Fixture("units.xml"), owner.Get());
    EXPECT_EQ(dense->ChildByTag(1)->GetPosition(), (Point{100, 50}));
}

struct FileFault {
    const char* file;
    const char* place;  // file and line as the warning names them
    const char* element;
    const char* what;
};

// Building on LayoutLoading gives each case a fresh owner and its own log, so the counts of one
// file do not mix with another's.
class LayoutFileFaults : public LayoutLoading, public ::testing::WithParamInterface<FileFault> {};

TEST_P(LayoutFileFaults, OneWarningInVdNamingTheFileAndElementAndTheRestLoads) {
    const FileFault& c = GetParam();
    RefPtr<Node> root = LoadNodeFromLayout(Fixture(std::string("faults/") + c.file), owner.Get());
    ASSERT_NE(root, nullptr);
    const auto warnings = log.Find(logkit::LEVEL_WARN);
    ASSERT_EQ(warnings.size(), 1u) << log.Dump();
    EXPECT_EQ(warnings[0].group, "vd");
    const std::string& message = warnings[0].message;
    // In the first case this looks for "faults/bad-number.xml:3: <Node>", so adding or removing
    // lines above the element in a fixture file breaks the match.
    EXPECT_NE(message.find(std::string("faults/") + c.place + ": <" + c.element + ">"), std::string::npos) << message;
    EXPECT_NE(message.find(c.what), std::string::npos) << message;
    // A fault must not cost the whole tree: the node with tag 2 still has to be there.
    EXPECT_NE(root->ChildByTag(2), nullptr) << "the rest loads";
    // The total equals the one warning found above, so nothing more serious was logged beside it.
    EXPECT_EQ(log.Problems(), 1u);
}

// In "1O,20" the second character is the letter O, not a zero. A new case needs its file under
// layouts/faults, the line of the faulty element, and a node with tag 2 that still loads.
INSTANTIATE_TEST_SUITE_P(
    Files, LayoutFileFaults,
    ::testing::Values(FileFault{"bad-number.xml", "bad-number.xml:3", "Node", "\"1O,20\""},
                      FileFault{"unknown-class.xml", "unknown-class.xml:3", "Gizmo", "unknown node class"},
                      FileFault{"member-twice.xml", "member-twice.xml:4", "Node", "member \"title\" is bound twice"}));

TEST_F(LayoutLoading, AMemberBoundTwiceKeepsTheFirstNode) {
    RefPtr<Node> root = LoadNodeFromLayout(Fixture("faults/member-twice.xml"), owner.Get());
    // Owner takes a "title" whenever it is offered one, so a single entry shows that the loader
    // held the second node back.
    ASSERT_EQ(owner->titles.size(), 1u);
    EXPECT_EQ(owner->titles[0]->GetTag(), 1);
}

TEST_F(LayoutLoading, AWidgetsPartOfTheWrongKindIsReportedAndStaysEmpty) {
    RefPtr<Node> root = LoadNodeFromLayout(Fixture("wrong-kind.xml"), owner.Get());
    auto* bar = dynamic_cast<ScrollBarUILayer*>(root.Get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Thumb(), nullptr);
    EXPECT_NE(bar->Track(), nullptr);
    EXPECT_TRUE(bar->IsVertical()) << "its loader read its own property";
    // The widget claims the name and then turns the node down: that gives its own assert line,
    // while the loader has no unclaimed member to warn about.
    EXPECT_EQ(log.CountContaining("Assert error"), 1u) << log.Dump();
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN), 0u) << "it was the widget's member all the same";
}

}  // namespace
