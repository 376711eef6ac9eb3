// The layout reader: a layout file becomes a node tree of the registered classes with
// their properties in layout units, members and handlers bound to the nearest node
// that takes them or to the owner, included files built in place, and named sequences
// played by an animation manager that outlives the reader. Each fault of a file is
// one warning naming the file, the line and the element, and the rest still loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/AnimationManager.h"
#include "platform/engine/AutoreleasePool.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/LayoutReader.h"
#include "platform/engine/Menu.h"
#include "platform/engine/MenuItemColor.h"
#include "platform/engine/MenuItemScale9.h"
#include "platform/engine/NodeLoaderLibrary.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/StandardLoaders.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::LayoutReader;
using engine::MakeRef;
using engine::Node;
using engine::Point;
using engine::RefPtr;
using engine::Size;

// A widget of its own class: it binds the parts of itself named "part" and "knob",
// resolves "onKnob", and has a loader reading its "speed".
class Widget : public engine::Layer, public engine::LayoutMemberAssigner, public engine::LayoutSelectorResolver {
public:
    // True means the name is taken, and false lets the reader go on to the next taker. The tag is
    // stored with the name, so a test can tell which node came, as in "part=1"; this works only
    // when the node's properties are applied before it is bound.
    bool onAssignLayoutMember(const std::string& name, Node* node) override {
        if (name != "part" && name != "knob") return false;
        parts.push_back(name + "=" + std::to_string(node->GetTag()));
        return true;
    }
    // A null handler passes the name on: the item with "onOk" inside a widget ends up with the
    // owner.
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override {
        return name == "onKnob" ? engine::MakeMenuHandler(&Widget::OnKnob) : nullptr;
    }
    void OnKnob(engine::Object*) { ++knobs; }
    std::vector<std::string> parts;
    int knobs = 0;
    // Starts at 0, so the 2.5 a test reads can only have come through the loader.
    float speed = 0;
};

class WidgetLoader : public engine::LayerLoader {
public:
    WidgetLoader() {
        // Adds "speed" to what the layer loader already reads. Text that is no number gives no
        // value, and the widget then keeps the speed it had.
        On<Widget>("speed", [](Widget& widget, const engine::LayoutProperty& p) {
            if (auto v = p.Float()) widget.speed = *v;
        });
    }
    // The loader must make a Widget, because the "speed" handler above takes its node as one.
    RefPtr<Node> CreateNode() override { return MakeRef<Widget>(); }
};

// The owner: takes "title", "ok" and "bar", resolves "onOk" and hears sequences end.
class Owner : public engine::Object,
              public engine::LayoutMemberAssigner,
              public engine::LayoutSelectorResolver,
              public engine::AnimationManagerDelegate {
public:
    // A taken name goes into both lists in the same call, so index i of one belongs to index i of
    // the other, which Member relies on. A refused name such as "footer" has no other taker in a
    // plain layer and ends as a warning.
    bool onAssignLayoutMember(const std::string& name, Node* node) override {
        if (name != "title" && name != "ok" && name != "bar" && name != "panel") return false;
        members.push_back(name);
        nodes.emplace_back(node);
        return true;
    }
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override {
        return name == "onOk" ? engine::MakeMenuHandler(&Owner::OnOk) : nullptr;
    }
    // Kept in the order of ending, so a test can see that "show" ended before the "idle" that
    // follows it.
    void completedAnimationSequenceNamed(const std::string& name) override { ended.push_back(name); }
    void OnOk(engine::Object*) { ++oks; }
    // Gives the first node bound under the name, or null when none was. The pointer is borrowed
    // from the reference in nodes and is good as long as the owner keeps that.
    Node* Member(const std::string& name) const {
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i] == name) return nodes[i].Get();
        return nullptr;
    }
    std::vector<std::string> members;
    // Counted references, so a bound node outlives the tree it was read into.
    std::vector<RefPtr<Node>> nodes;
    std::vector<std::string> ended;
    int oks = 0;
};

// Runs a reader with the standard loaders and the Widget loader against engine singletons that the
// whole test process shares. Time stands still unless Frame moves it, and warnings are collected
// by the log capture, so a test can state exactly what a layout gives and what it complains of.
class Layouts : public ::testing::Test {
protected:
    void SetUp() override {
        // Done before the test as well as after it, since tests outside this fixture may have left
        // state in the same singletons.
        Reset();
        // The root has no parent, so its shares are taken of this size: a width of "50%" is 400.
        engine::Director::Instance().SetDesignSize(Size{800, 600});
        // The scheduler gets the address of a fixture member, so the clock has to stay alive while
        // the scheduler may tick.
        engine::Scheduler::Instance().SetClock(&clock);
        library = engine::NodeLoaderLibrary::CreateStandard();
        // The reference made here ends with the statement; from then on the loader is reached
        // through the library.
        library->RegisterNodeLoader("Widget", MakeRef<WidgetLoader>().Get());
        auto texture = std::make_shared<engine::Texture2D>("ui.png", 256, 256);
        // The frame is put into the cache by hand, so the layouts can name it without any picture
        // file being read. Its 40 x 20 differs from the dot's 10 x 10.
        engine::SpriteFrameCache::Instance().AddSpriteFrame(
            std::make_shared<engine::SpriteFrame>(texture, engine::Rect{Point{0, 0}, Size{40, 20}}, false, Point{},
                                                  Size{40, 20}),
            "ui/button.png");
        // A sprite showing this frame takes its 10 x 10 as content size, which the first test
        // checks.
        engine::SpriteFrameCache::Instance().AddSpriteFrame(
            std::make_shared<engine::SpriteFrame>(texture, engine::Rect{Point{40, 0}, Size{10, 10}}, false, Point{},
                                                  Size{10, 10}),
            "ui/dot.png");
        owner = MakeRef<Owner>();
        reader = std::make_unique<LayoutReader>(library.Get());
        // Must be the group that Warnings and the fault tests look in; with another one they would
        // count nothing.
        reader->SetLogGroup("vd");
    }
    void TearDown() override {
        // The reader goes before the singletons are emptied. Where a test has already let go of
        // it, this does nothing.
        reader.reset();
        Reset();
    }
    // Empties the shared singletons. With the sprite frames removed, a frame that a test finds is
    // one that SetUp added, and "ui/none.png" stays unknown.
    static void Reset() {
        engine::Director::Instance().Reset();
        engine::AutoreleasePool::Instance().Drain();
        engine::ActionManager::Instance().Reset();
        engine::Scheduler::Instance().Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
    }
    RefPtr<Node> Read(const std::string& body, const std::string& name = "test.xml") {
        return reader->ReadNodeGraphFromText("<Layout>" + body + "</Layout>", name, owner.Get());
    }
    // The clock moves before the tick, so the tick sees the time that has passed. Frame(0.0) ticks
    // without any time passing.
    void Frame(double seconds) {
        clock.Advance(seconds);
        engine::Scheduler::Instance().Tick();
    }
    // Counts warnings of the reader's group alone, so a warning logged by another part of the
    // engine does not disturb a test.
    size_t Warnings() const { return log.Count(logkit::LEVEL_WARN, "vd"); }

    // Members are destroyed from last to first: the reader goes before the owner and the library
    // it was given as plain pointers, and the clock goes last of these.
    platform::ManualClock clock;
    testing_support::LogCapture log;
    RefPtr<engine::NodeLoaderLibrary> library;
    RefPtr<Owner> owner;
    std::unique_ptr<LayoutReader> reader;
};

// The reader's scales are left at their defaults here, so the numbers come out as written.
TEST_F(Layouts, ATreeOfTheNamedClassesWithItsProperties) {
    RefPtr<Node> root = Read(R"(
      <Layer size="400,300" touchEnabled="true">
        <Sprite frame="ui/dot.png" pos="10,20" anchor="0,1" scale="2" tag="5" z="3" opacity="128"/>
        <LabelBMFont text="Hello" visible="false" color="255,0,0"/>
        <Node ignoreAnchor="true" cascadeOpacity="false" tag="9"/>
      </Layer>)");
    ASSERT_NE(root, nullptr) << log.Dump();
    EXPECT_EQ(Warnings(), 0u) << log.Dump();
    auto* layer = dynamic_cast<engine::Layer*>(root.Get());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetContentSize(), (Size{400, 300}));
    EXPECT_TRUE(layer->IsTouchEnabled());
    // Asserted rather than expected, because the children are read by index below.
    ASSERT_EQ(layer->ChildrenCount(), 3u);
    // The sprite has the highest z-order: it comes last.
    auto* sprite = dynamic_cast<engine::Sprite*>(layer->Children().back());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetZOrder(), 3);
    EXPECT_EQ(sprite->GetTag(), 5);
    EXPECT_EQ(sprite->GetPosition(), (Point{10, 20}));
    EXPECT_EQ(sprite->GetAnchorPoint(), (Point{0, 1}));
    EXPECT_FLOAT_EQ(sprite->GetScale(), 2.0f);
    EXPECT_EQ(sprite->GetOpacity(), 128);
    EXPECT_EQ(sprite->GetContentSize(), (Size{10, 10})) << "the frame's size";
    auto* label = dynamic_cast<engine::LabelBMFont*>(layer->Children()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetString(), "Hello");
    EXPECT_FALSE(label->IsVisible());
    EXPECT_EQ(label->GetColor(), (engine::Color3B{255, 0, 0}));
    // This is the node written third. The sprite written first has moved behind it with z 3, while
    // the label and this node share the default z and keep their written order at 0 and 1.
    EXPECT_FALSE(layer->Children()[1]->IsCascadeOpacityEnabled());
}

// One written position with the coefficient to read it under and the point it must give.
struct Place {
    const char* text;
    float position;  // the reader's coefficient
    Point expected;  // in a 400 x 300 parent
};

class LayoutPlaces : public Layouts, public ::testing::WithParamInterface<Place> {};

TEST_P(LayoutPlaces, UnitsAreScaledAndSharesOfTheParentAreNot) {
    // The size coefficient stays 1, so the parent is 400 x 300 in each case and only the position
    // changes with the coefficient.
    reader->SetScales(engine::LayoutScales{GetParam().position, 1.0f, 1.0f});
    RefPtr<Node> root = Read(std::string(R"(<Node size="400,300"><Node pos=")") + GetParam().text + R"("/></Node>)");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ChildrenCount(), 1u);
    EXPECT_EQ(root->Children()[0]->GetPosition(), GetParam().expected);
    EXPECT_EQ(Warnings(), 0u) << log.Dump();
}

// A plain number is multiplied by the coefficient and a share is not. For "100%-40, 50% + 10" at
// 0.5, x is 400 - 40 * 0.5 = 380 and y is 150 + 10 * 0.5 = 155. The last case shows that spaces, a
// sign and an exponent are read too: 1e1 is 10.
INSTANTIATE_TEST_SUITE_P(Forms, LayoutPlaces,
                         ::testing::Values(Place{"10,20", 1.0f, Point{10, 20}}, Place{"10,20", 0.5f, Point{5, 10}},
                                           Place{"50%,100%", 0.5f, Point{200, 300}},
                                           Place{"100%-40, 50% + 10", 0.5f, Point{380, 155}},
                                           Place{" -8 , 1e1 ", 1.0f, Point{-8, 10}}));

// The root is 50% of the window's 800, so 400, by 100 * 0.5 = 50. The child takes its shares of
// that finished size, which is not scaled a second time: 400 wide, and 50 - 20 * 0.5 = 40 high.
TEST_F(Layouts, SizesUseTheSizeCoefficientAndTheRootsSharesTheWindow) {
    reader->SetScales(engine::LayoutScales{1.0f, 0.5f, 1.0f});
    RefPtr<Node> root = Read(R"(<Node size="50%,100"><Node size="100%,100%-20"/></Node>)");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetContentSize(), (Size{400, 50}));
    EXPECT_EQ(root->Children()[0]->GetContentSize(), (Size{400, 40}));
}

// One faulty element and the warning it must cause. The name becomes the end of the test's name.
struct Fault {
    const char* name;
    const char* body;
    const char* message;  // a part of the one warning
    int line;             // of the element it names
};

class LayoutFaults : public Layouts, public ::testing::WithParamInterface<Fault> {};

TEST_P(LayoutFaults, EachFaultIsOneWarningNamingTheFileAndElementAndTheRestLoads) {
    const Fault& fault = GetParam();
    // A layer holding the faulty element among two good ones.
    RefPtr<Node> root = Read(std::string("<Layer>\n<Node tag=\"1\"/>\n") + fault.body + "\n<Node tag=\"2\"/>\n</Layer>",
                             "layouts/faulty.xml");
    ASSERT_NE(root, nullptr) << log.Dump();
    const auto warnings = log.Find(logkit::LEVEL_WARN, "vd");
    // Has to stop the test when the count is wrong, as the first warning is read next.
    ASSERT_EQ(warnings.size(), 1u) << log.Dump();
    const std::string& message = warnings[0].message;
    EXPECT_NE(message.find("layouts/faulty.xml:" + std::to_string(fault.line) + ":"), std::string::npos) << message;
    EXPECT_NE(message.find(fault.message), std::string::npos) << message;
    EXPECT_NE(root->ChildByTag(1), nullptr);
    EXPECT_NE(root->ChildByTag(2), nullptr);
    // The reader's own count must agree with what reached the log.
    EXPECT_EQ(reader->WarningCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LayoutFaults,
    ::testing::Values(
        Fault{"BadNumber", R"(<Sprite pos="12,abc"/>)", "<Sprite>: property \"pos\": \"12,abc\" is not two", 3},
        Fault{"BadScale", R"(<Sprite scale="2x"/>)", "\"2x\" is not a number", 3},
        Fault{"OpacityOutOfRange", R"(<Sprite opacity="300"/>)", "from 0 to 255", 3},
        Fault{"UnknownClass", "<Gadget>\n<Node tag=\"3\"/>\n</Gadget>", "<Gadget>: unknown node class", 3},
        Fault{"UnknownProperty", R"(<Node colour="1,2,3"/>)", "unknown property \"colour\"", 3},
        Fault{"MissingFrame", R"(<Sprite frame="ui/none.png"/>)", "no sprite frame \"ui/none.png\"", 3},
        Fault{"MemberBoundTwice", "<Node member=\"title\"/>\n<Node member=\"title\"/>", "bound twice", 4},
        Fault{"MemberOfNobody", R"(<Node member="footer"/>)", "member \"footer\" is nobody's", 3},
        Fault{"HandlerOfNobody", R"(<Menu><MenuItem selector="onCancel"/></Menu>)", "nobody resolves", 3},
        Fault{"HandlerOnANode", R"(<Node selector="onOk"/>)", "only a menu item has a handler", 3},
        Fault{"BadZ", R"(<Node z="top"/>)", "attribute \"z\"", 3},
        Fault{"WrongKindOfNode", R"(<Node frame="ui/dot.png"/>)", "unknown property \"frame\"", 3}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// The owner would take "title", so its empty list shows that the subtree was skipped and not
// merely left out of the tree.
TEST_F(Layouts, AnUnknownClassLeavesOutWhatItHolds) {
    RefPtr<Node> root = Read(R"(<Layer><Gadget><Node member="title"/></Gadget></Layer>)");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ChildrenCount(), 0u);
    EXPECT_TRUE(owner->members.empty()) << "nothing inside it is bound";
}

// Four ways to get no tree: a missing file, broken XML, a root element other than <Layout>, and a
// layout with nothing in it. LastError gives the reason for the missing file and for the empty
// layout.
TEST_F(Layouts, FilesThatAreNoLayoutGiveNoTree) {
    EXPECT_EQ(reader->ReadNodeGraphFromFile("layouts/nowhere.xml", owner.Get()), nullptr);
    EXPECT_NE(reader->LastError().find("layouts/nowhere.xml"), std::string::npos);
    // Has to be checked before the broken text below, which is logged.
    EXPECT_EQ(log.Problems(), 0u) << "the caller reports a missing file";
    EXPECT_EQ(reader->ReadNodeGraphFromText("<Layout><Node>", "broken.xml", owner.Get()), nullptr);
    EXPECT_EQ(log.CountContaining("broken.xml:1: <Layout>: the file is not well-formed XML"), 1u) << log.Dump();
    EXPECT_EQ(reader->ReadNodeGraphFromText("<Screen><Node/></Screen>", "other.xml", owner.Get()), nullptr);
    EXPECT_EQ(reader->ReadNodeGraphFromText("<Layout></Layout>", "empty.xml", owner.Get()), nullptr);
    EXPECT_NE(reader->LastError().find("no root node"), std::string::npos);
}

// A name travels outwards from its node. The menu takes none, so "knob" and "onKnob" reach the
// widget around it; "ok" and "onOk" are refused there and go on to the owner. The widget's
// children are bound before the widget itself, which is why "ok" comes ahead of "bar" in the
// owner's list.
TEST_F(Layouts, MembersAndHandlersGoToTheNearestTakerThenToTheOwner) {
    RefPtr<Node> root = Read(R"(
      <Layer member="panel">
        <LabelBMFont member="title"/>
        <Widget member="bar" speed="2.5">
          <Node member="part" tag="1"/>
          <Menu>
            <MenuItem member="knob" selector="onKnob" tag="2"/>
            <MenuItem member="ok" selector="onOk" tag="3"/>
          </Menu>
        </Widget>
      </Layer>)");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Warnings(), 0u) << log.Dump();
    // The owner hears its members as each node is complete: the root last.
    EXPECT_EQ(owner->members, (std::vector<std::string>{"title", "ok", "bar", "panel"}));
    auto* widget = dynamic_cast<Widget*>(owner->Member("bar"));
    ASSERT_NE(widget, nullptr);
    EXPECT_FLOAT_EQ(widget->speed, 2.5f) << "its loader read its own property";
    EXPECT_EQ(widget->parts, (std::vector<std::string>{"part=1", "knob=2"}));
    // The widget's second child is the menu, and the knob is found in it by tag because the owner
    // never gets to hear of it.
    auto* knob = dynamic_cast<engine::MenuItem*>(widget->Children()[1]->ChildByTag(2));
    auto* ok = dynamic_cast<engine::MenuItem*>(owner->Member("ok"));
    ASSERT_NE(knob, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(knob->Target(), widget);
    EXPECT_EQ(ok->Target(), owner.Get()) << "the widget does not know it: the owner does";
    // Activating both items shows that each handler runs on its own target: one count rises in the
    // widget and the other in the owner.
    knob->activate();
    ok->activate();
    EXPECT_EQ(widget->knobs, 1);
    EXPECT_EQ(owner->oks, 1);
}

// The left inset is written before the picture it belongs to. Were the attributes applied as
// written, there would be no picture yet to set it on.
TEST_F(Layouts, PropertiesApplyByPhaseWhateverTheOrderWritten) {
    // The third coefficient is the one for insets: 12 becomes 6 and 8 becomes 4, while the size of
    // 90 x 30 is read with a coefficient of 1.
    reader->SetScales(engine::LayoutScales{1.0f, 1.0f, 0.5f});
    RefPtr<Node> root = Read(R"(
      <MenuItemScale9 normalInsetLeft="12" size="90,30" normalSpriteFrame="ui/button.png"
                      selectedSpriteFrame="ui/button.png" selectedInsetTop="8"/>)");
    // A null root casts to a null item, so the one check below covers both a failed read and a
    // wrong class.
    auto* item = dynamic_cast<engine::MenuItemScale9*>(root.Get());
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getNormalImage(), nullptr);
    EXPECT_FLOAT_EQ(item->getNormalImage()->GetInsets().left, 6.0f) << "insets after the pictures, scaled";
    EXPECT_FLOAT_EQ(item->getSelectedImage()->GetInsets().top, 4.0f);
    EXPECT_EQ(item->getNormalImage()->GetPreferredSize(), (Size{90, 30}));
}

// Two attributes that look alike differ here: "contentSize" skips the size coefficient and stays
// 90 x 30, while "size" is halved to 45 x 15.
TEST_F(Layouts, AScale9ButtonsContentSizeIsTakenAsWritten) {
    reader->SetScales(engine::LayoutScales{0.5f, 0.5f, 0.5f});
    RefPtr<Node> root = Read(R"(<Menu><MenuItemScale9 contentSize="90,30"/><MenuItemScale9 size="90,30"/></Menu>)");
    ASSERT_EQ(root->ChildrenCount(), 2u);
    EXPECT_EQ(root->Children()[0]->GetContentSize(), (Size{90, 30}));
    EXPECT_EQ(root->Children()[1]->GetContentSize(), (Size{45, 15}));
}

// A colour as written, the colour the layer must end with, and how many warnings reading it gives.
struct ColourText {
    const char* text;
    engine::Color4B color;
    size_t warnings;
};

class ColourButtons : public Layouts, public ::testing::WithParamInterface<ColourText> {};

// The fourth number is the opacity, so it is checked both in the colour and as the opacity the
// layer displays.
TEST_P(ColourButtons, NormalColourTextsGiveTheLayersColourAndOpacity) {
    RefPtr<Node> root =
        Read(std::string(R"(<MenuItemColor normalcolor=")") + GetParam().text + R"(" contentsize="64,32" scale="3"/>)");
    auto* item = dynamic_cast<engine::MenuItemColor*>(root.Get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ColorLayer()->GetColor(), GetParam().color);
    EXPECT_EQ(item->ColorLayer()->GetDisplayedOpacity(), GetParam().color.a);
    EXPECT_EQ(item->ColorLayer()->GetContentSize(), (Size{64, 32}));
    EXPECT_EQ(Warnings(), GetParam().warnings) << log.Dump();
}

// Missing numbers count as 0 without a warning, so "10, 20" is also fully transparent. A part that
// is no number, or a fifth part, spoils the whole text: the colour is all zeros, not the parts
// that could be read, and there is one warning.
INSTANTIATE_TEST_SUITE_P(Texts, ColourButtons,
                         ::testing::Values(ColourText{"255,0,0,128", {255, 0, 0, 128}, 0},
                                           ColourText{"10, 20", {10, 20, 0, 0}, 0},
                                           ColourText{"10,red,0,1", {0, 0, 0, 0}, 1},
                                           ColourText{"1,2,3,4,5", {0, 0, 0, 0}, 1}));

// The written scale of 3 does not survive the content size, which puts the scale back to 1. The
// size itself stays 64 x 32, not three times that.
TEST_F(Layouts, AColourButtonsScaleIsOneAfterItsContentSize) {
    RefPtr<Node> root = Read(R"(<MenuItemColor scale="3" contentsize="64,32" selectedcolor="0,0,255,255"/>)");
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->GetScale(), 1.0f);
    EXPECT_EQ(root->GetContentSize(), (Size{64, 32}));
}

// The first child becomes the container. The second has no place to go, so it brings a warning and
// the container stays the one with tag 4.
TEST_F(Layouts, AScrollViewsChildIsItsContent) {
    RefPtr<Node> root = Read(R"(
      <ScrollView size="100,50" direction="vertical">
        <LabelBMFont tag="4"/>
        <Node tag="5"/>
      </ScrollView>)");
    auto* view = dynamic_cast<engine::ScrollView*>(root.Get());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetContainer(), nullptr);
    EXPECT_EQ(view->GetContainer()->GetTag(), 4);
    EXPECT_EQ(view->GetDirection(), engine::ScrollView::Direction::kVertical);
    EXPECT_EQ(log.CountContaining("a scroll view holds one content node"), 1u);
}

// Includes are looked up on disk, so these tests write real files into a folder of their own.
class Includes : public Layouts {
protected:
    testing_support::TempDir dir;
};

// The include says 40 x 100 over the file's own 40 x 200, and the tag 7 it does not mention is
// kept. The new size has to be in place before the children are read: the part's 50% is then 50,
// where the file's own height would give 100. The path is taken from the folder of the including
// file.
TEST_F(Includes, AnIncludedLayoutIsBuiltInPlaceWithTheIncludersAttributesOnTop) {
    dir.Write("widgets/bar.xml", R"(<Layout><Widget size="40,200" speed="1" tag="7">
        <Node member="part" tag="8" size="100%,50%"/></Widget></Layout>)");
    const std::string main = dir.Write("dialog/main.xml", R"(<Layout><Layer size="400,300">
        <Include file="../widgets/bar.xml" member="bar" size="40,100" pos="300,10" z="2"/></Layer></Layout>)");
    RefPtr<Node> root = reader->ReadNodeGraphFromFile(main, owner.Get());
    ASSERT_NE(root, nullptr) << reader->LastError();
    EXPECT_EQ(Warnings(), 0u) << log.Dump();
    auto* widget = dynamic_cast<Widget*>(owner->Member("bar"));
    ASSERT_NE(widget, nullptr);
    // The widget hangs directly in the layer; the include adds no node of its own.
    EXPECT_EQ(widget->Parent(), root.Get());
    EXPECT_EQ(widget->GetZOrder(), 2);
    EXPECT_EQ(widget->GetTag(), 7);
    EXPECT_EQ(widget->GetPosition(), (Point{300, 10}));
    EXPECT_EQ(widget->GetContentSize(), (Size{40, 100}));
    EXPECT_EQ(widget->Children()[0]->GetContentSize(), (Size{40, 50})) << "its parts follow the size it was given";
    EXPECT_EQ(widget->parts, (std::vector<std::string>{"part=8"}));
}

// The looping file includes itself, so the reader must stop by counting depth. That gives one
// warning for the whole chain, not one per level, and the good node after both includes is still
// built.
TEST_F(Includes, AMissingOrEndlessIncludeWarnsAndTheRestLoads) {
    const std::string loop = dir.Write("loop.xml", R"(<Layout><Node><Include file="loop.xml"/></Node></Layout>)");
    const std::string main = dir.Write("main.xml", R"(<Layout><Node>
        <Include file="nothing.xml"/><Include file="loop.xml"/><Node tag="1"/></Node></Layout>)");
    RefPtr<Node> root = reader->ReadNodeGraphFromFile(main, owner.Get());
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->ChildByTag(1), nullptr);
    EXPECT_EQ(log.CountContaining("no layout file"), 1u) << log.Dump();
    EXPECT_EQ(log.CountContaining("includes nested deeper than"), 1u) << log.Dump();
    (void)loop;
}

class Sequences : public Layouts {
protected:
    // "show" lasts 1 second and leads to "idle", which has no tracks and just takes its half
    // second. The dot moves during the whole of "show" but fades only from 0.5, and the other node
    // starts hidden, so a test can tell when each track sets in.
    static constexpr const char* kLayout = R"(
      <Layer>
        <Sprite name="dot" frame="ui/dot.png" pos="0,0"/>
        <Node name="other" visible="false"/>
      </Layer>
      <Sequences>
        <Sequence name="show" duration="1" next="idle">
          <Track node="dot" property="pos"><Key time="0" value="0,0"/><Key time="1" value="100,50"/></Track>
          <Track node="dot" property="opacity"><Key time="0.5" value="0"/><Key time="1" value="200"/></Track>
          <Track node="other" property="visible"><Key time="0.5" value="true"/></Track>
        </Sequence>
        <Sequence name="idle" duration="0.5"/>
      </Sequences>)";
};

TEST_F(Sequences, AManagerThatOutlivesItsReaderPlaysTheNamedSequences) {
    RefPtr<Node> root = Read(kLayout);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Warnings(), 0u) << log.Dump();
    // Taken before the reader goes, since the manager is reached through it. This reference is
    // what keeps the manager afterwards.
    RefPtr<engine::AnimationManager> manager(reader->GetAnimationManager());
    reader.reset();
    // No node of this layout has a member name, so the owner holds none of them and the tree
    // depends on the manager.
    root.Reset();
    ASSERT_NE(manager->GetRootNode(), nullptr) << "the manager holds the tree";
    EXPECT_EQ(manager->SequenceNames(), (std::vector<std::string>{"show", "idle"}));
    EXPECT_EQ(manager->GetDelegate(), owner.Get());
    Node* dot = manager->GetRootNode()->Children()[0];
    Node* other = manager->GetRootNode()->Children()[1];

    Frame(0.0);
    ASSERT_TRUE(manager->RunAnimationsForSequenceNamed("show"));
    EXPECT_EQ(manager->RunningSequenceName(), "show");
    // A tick of no time follows the start, here and again after "idle" begins; the times below are
    // counted from it.
    Frame(0.0);
    Frame(0.25);
    // A quarter of the way from 0,0 to 100,50.
    EXPECT_EQ(dot->GetPosition(), (Point{25, 12.5f}));
    EXPECT_EQ(dot->GetOpacity(), 255) << "a track leaves its node alone before its first key";
    EXPECT_FALSE(other->IsVisible());
    Frame(0.5);  // halfway through the fade that starts at its first key
    // At 0.75 seconds the fade is (0.75 - 0.5) / (1 - 0.5) = 0.5 along, and half of 200 is 100.
    EXPECT_EQ(dot->GetOpacity(), 100);
    EXPECT_TRUE(other->IsVisible());
    EXPECT_TRUE(owner->ended.empty());
    // Brings the time to 1.25, past the end of "show". The values rest on the last keys, the owner
    // is told, and "idle" is started in the same tick.
    Frame(0.5);
    EXPECT_EQ(dot->GetPosition(), (Point{100, 50}));
    EXPECT_EQ(dot->GetOpacity(), 200);
    EXPECT_EQ(owner->ended, (std::vector<std::string>{"show"}));
    EXPECT_EQ(manager->RunningSequenceName(), "idle") << "the next sequence follows";
    Frame(0.0);
    Frame(0.5);
    EXPECT_EQ(owner->ended, (std::vector<std::string>{"show", "idle"}));
    // "idle" names no next sequence, so nothing runs after it.
    EXPECT_EQ(manager->RunningSequenceName(), "");
    // An unknown name is refused with false and starts nothing.
    EXPECT_FALSE(manager->RunAnimationsForSequenceNamed("hide"));
}

TEST_F(Sequences, AnAutoplaySequenceStartsAsTheLayoutIsReadAndAStopEndsIt) {
    // 11 is the length of "<Sequences>". The tag has to be in kLayout as written, since replacing
    // at a position not found would throw.
    RefPtr<Node> root = Read(
        std::string(kLayout).replace(std::string(kLayout).find("<Sequences>"), 11, "<Sequences autoplay=\"show\">"));
    RefPtr<engine::AnimationManager> manager(reader->GetAnimationManager());
    // It runs before any frame has passed, so the reading itself started it.
    EXPECT_EQ(manager->RunningSequenceName(), "show");
    Frame(0.0);
    Frame(0.5);
    manager->StopRunning();
    const Point stopped = root->Children()[0]->GetPosition();
    // This second would have carried the sequence past its end, so an unchanged position and an
    // empty list show that the stop took hold and that "idle" did not follow.
    Frame(1.0);
    EXPECT_EQ(root->Children()[0]->GetPosition(), stopped);
    EXPECT_TRUE(owner->ended.empty()) << "a stopped sequence never ends";
}

// Four faults, each found by its own text: a track for a node that is not there, a property that
// cannot be animated, keys out of order, and an autoplay name without a sequence. The root still
// loads. The sequence has no written duration and gets 0.5, the later of its key times, although
// the key at 0.2 is written after it.
TEST_F(Sequences, TracksOfUnknownNodesOrPropertiesAreLeftOut) {
    RefPtr<Node> root = Read(R"(<Node name="a"/><Sequences autoplay="missing">
        <Sequence name="s"><Track node="b" property="pos"/><Track node="a" property="spin"/>
        <Track node="a" property="scale"><Key time="0.5" value="2"/><Key time="0.2" value="1"/></Track>
        </Sequence></Sequences>)");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.CountContaining("no node named \"b\""), 1u);
    EXPECT_EQ(log.CountContaining("one of the properties"), 1u);
    EXPECT_EQ(log.CountContaining("keys run forwards"), 1u);
    EXPECT_EQ(log.CountContaining("no sequence \"missing\" to play first"), 1u);
    EXPECT_FLOAT_EQ(reader->GetAnimationManager()->SequenceDuration("s"), 0.5f) << "the last key's time";
}

}  // namespace
