// The message dialogs on their bundled layouts: the rules' text, question and icon
// dialogs show their texts and icon, are answered by tapping their buttons (yes 1, no
// 0, OK 1), the icon dialog closes unanswered on a tap outside while the others ignore
// such taps, a rebuild shows the same again, and a dialog whose layout is missing or
// has no button to close it closes unanswered a frame later.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestBed.h"
#include "game/Callback.h"
#include "platform/engine/Menu.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/MessageDialogs.h"

namespace {

using engine::MakeMenuHandler;
using engine::MakeRef;
using engine::RefPtr;

// Writes the result each dialog closes with.
std::unique_ptr<Callback> Record(std::vector<int>* results) {
    // The callback keeps a bare pointer, so the list must outlive every dialog opened with it.
    return std::make_unique<Callback>([results](DialogController* dialog) { results->push_back(dialog->Result()); });
}

class MessageDialogs : public ui_testbed::BundledUiTest {
protected:
    // The views are registered before any dialog opens. The plain screen pushed here is the one
    // subview left when no dialog is open, hence the counts of 1 in the tests.
    void SetUp() override {
        BundledUiTest::SetUp();
        AddMessageDialogViews(views);
        scene = MakeRef<SceneWithSubviews>();
        RefPtr<ui_testbed::TestView> screen = MakeRef<ui_testbed::TestView>("screen", engine::Size{800, 600});
        RefPtr<engine::Layer> layer = screen->ReloadNode();
        scene->PushSubview(layer.Get(), screen.Get());
        Run(scene.Get());
    }
    // Opens the model and returns its view as the type asked for, or null if the view is of
    // another type; most callers assert that. All dialogs opened this way write to the same list,
    // so it shows the order in which they closed.
    template <class View>
    View* Open(std::unique_ptr<DialogController> model) {
        DialogController* opened = gDialogMgr.DoModal(std::move(model), Record(&results));
        return dynamic_cast<View*>(views.ViewOf(*opened));
    }
    // The defaults stand for no icon, no offset and the layout's own scale: a negative scale
    // leaves the sprite as the layout made it.
    static std::unique_ptr<DialogController> Question(const iWideString& icon = iWideString(),
                                                      const iPoint& offset = iPoint(), float scale = -1.0f) {
        return std::make_unique<DialogController_YesNo>(L"Old Place", L"Will the peasants join?", icon, L"12", offset,
                                                        scale);
    }
    static std::unique_ptr<DialogController> Notice(const iWideString& icon, const iPoint& offset = iPoint(),
                                                    float scale = -1.0f) {
        return std::make_unique<DialogController_Glyph>(icon, L"Mana", L"Your mana is restored.", L"+10", offset,
                                                        scale);
    }

    RefPtr<SceneWithSubviews> scene;
    std::vector<int> results;
    testing_support::LogCapture log;
};

TEST_F(MessageDialogs, AQuestionIsAnsweredYesOrNoByItsButtons) {
    auto* view = Open<DialogView_YesNo>(Question());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleLabel()->GetString(), "Old Place");
    EXPECT_EQ(view->TextLabel()->GetString(), "Will the peasants join?");
    EXPECT_EQ(view->SmallLabel()->GetString(), "12");
    // The button is found by its handler and not by its place, so the layout may move it without
    // breaking the test.
    engine::MenuItem* yes = ui_testbed::ItemWithHandler(view->Panel(), MakeMenuHandler(&DialogView_YesNo::onYes));
    ASSERT_NE(yes, nullptr);
    ui_testbed::TapOn(yes);
    EXPECT_EQ(results, (std::vector<int>{1}));
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(scene->SubviewCount(), 1u);

    // The first dialog has closed, so the old view pointer is replaced before anything more is
    // read through it.
    view = Open<DialogView_YesNo>(Question());
    ASSERT_NE(view, nullptr);
    ui_testbed::TapOn(ui_testbed::ItemWithHandler(view->Panel(), MakeMenuHandler(&DialogView_YesNo::onNo)));
    // The list keeps growing over the test: the 1 is from the first question, the 0 from the
    // second.
    EXPECT_EQ(results, (std::vector<int>{1, 0}));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(MessageDialogs, TheTextAndQuestionDialogsIgnoreTapsOutsideTheIconDialogClosesUnanswered) {
    Open<DialogView_YesNo>(Question());
    Tap(5, 5);
    // Opened over the question, which is still there, so the second tap meets the text dialog on
    // top and the count must stay at 2.
    Open<DialogView_Text>(std::make_unique<DialogController_Text>(L"Defeat", L"All is lost."));
    Tap(5, 5);
    EXPECT_EQ(gDialogMgr.OpenCount(), 2u);
    EXPECT_TRUE(results.empty());
    // Closing everything this way records no result for the two dialogs, which is why the list
    // below holds a single -1 and not three entries.
    gDialogMgr.CloseAll();

    Open<DialogView_Glyph>(Notice(L"prskills/icon-mana.png"));
    Tap(5, 5);
    EXPECT_EQ(results, (std::vector<int>{-1}));
    EXPECT_TRUE(gDialogMgr.IsEmpty());
}

TEST_F(MessageDialogs, OkClosesTheTextAndIconDialogsWithOne) {
    auto* text = Open<DialogView_Text>(std::make_unique<DialogController_Text>(L"Defeat", L"All is lost."));
    ASSERT_NE(text, nullptr);
    // The OK handler belongs to the common base of the views, so the same lookup serves both the
    // text and the icon dialog.
    ui_testbed::TapOn(ui_testbed::ItemWithHandler(text->Panel(), MakeMenuHandler(&DialogViewController::onOk)));
    auto* glyph = Open<DialogView_Glyph>(Notice(L"prskills/icon-mana.png"));
    ASSERT_NE(glyph, nullptr);
    ui_testbed::TapOn(ui_testbed::ItemWithHandler(glyph->Panel(), MakeMenuHandler(&DialogViewController::onOk)));
    EXPECT_EQ(results, (std::vector<int>{1, 1}));
}

TEST_F(MessageDialogs, ALongTextScrollsWithItsBarFromTheTop) {
    iWideString body;
    // 80 copies of 26 characters make 2080, which must be too tall for the view; the height check
    // below confirms it before the scrolling is tried.
    for (int i = 0; i < 80; ++i) body += iWideString(L"A line of the long story. ");
    auto* view = Open<DialogView_Text>(std::make_unique<DialogController_Text>(L"Story", body));
    ASSERT_NE(view, nullptr);
    engine::ScrollView* content = view->Content();
    ScrollBarUILayer* bar = view->ScrollBar();
    ASSERT_NE(content, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(content->GetContainer(), view->TextLabel()) << "the text is what scrolls";
    // The bar is told of scrolling as the content's delegate; without that link it could not
    // follow the text.
    EXPECT_EQ(content->GetDelegate(), bar);
    EXPECT_GT(content->GetContainerSize().height, content->GetViewSize().height);
    // With y running upwards, the lowest offset pulls a tall text down until its top meets the top
    // of the view. Scrolling down therefore raises the offset, as the check after the tap expects.
    EXPECT_EQ(content->GetContentOffset().y, content->MinContainerOffset().y) << "its first line shows";
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_FLOAT_EQ(bar->Position(), 0.0f);
    ui_testbed::TapOn(bar->DownButton());
    EXPECT_GT(content->GetContentOffset().y, content->MinContainerOffset().y);
    EXPECT_GT(bar->Position(), 0.0f);

    gDialogMgr.CloseAll();
    view = Open<DialogView_Text>(std::make_unique<DialogController_Text>(L"Short", L"Two words."));
    EXPECT_FALSE(view->ScrollBar()->IsVisible()) << "a text that fits needs no bar";
}

TEST_F(MessageDialogs, ARebuildShowsTheSameTextsAndIcon) {
    // Icon, offset and scale all differ from the defaults, so a rebuild that forgot one of them
    // would show in the comparisons.
    auto* view = Open<DialogView_YesNo>(Question(L"prskills/icon-mana.png", iPoint(10, 5), 2.0f));
    ASSERT_NE(view, nullptr);
    // Kept only to be compared: the rebuild replaces the tree, so the old panel must not be used
    // through this pointer afterwards.
    const engine::Node* before = view->Panel();
    const engine::SpriteFrame* frame = view->IconSprite()->GetSpriteFrame();
    // Copied by value, because the sprite it is read from goes with the old tree.
    const engine::Point place = view->IconSprite()->GetPosition();
    DialogViews::ReloadAllViews();
    ASSERT_NE(view->Panel(), before) << "a new tree";
    EXPECT_EQ(view->TitleLabel()->GetString(), "Old Place");
    EXPECT_EQ(view->TextLabel()->GetString(), "Will the peasants join?");
    EXPECT_EQ(view->SmallLabel()->GetString(), "12");
    EXPECT_EQ(view->IconSprite()->GetSpriteFrame(), frame);
    EXPECT_EQ(view->IconSprite()->GetPosition(), place);
    EXPECT_FLOAT_EQ(view->IconSprite()->GetScale(), 2.0f);
    // The button is looked up again in the new panel, as the items of the old one no longer belong
    // to the view.
    ui_testbed::TapOn(ui_testbed::ItemWithHandler(view->Panel(), MakeMenuHandler(&DialogView_YesNo::onYes)));
    EXPECT_EQ(results, (std::vector<int>{1})) << "the rebuilt buttons answer";
}

// One row of the table: frame, offset and scale go into the question's model, while the fields
// from shown onwards are what the sprite must then look like.
struct Icon {
    const char* name;
    const wchar_t* frame;
    iPoint offset;
    float scale;
    bool shown;
    // Whether the sprite's position means its corner and not its anchor point; the rows expect
    // this only where an offset is given.
    bool placedByCorner;
    engine::Point shift;  // from the layout's place
    // A negative value expects the scale the layout gives, whatever that is.
    float shownScale;
};

class DialogIcons : public MessageDialogs, public ::testing::WithParamInterface<Icon> {};

TEST_P(DialogIcons, TheIconIsTheModelsFrameMovedAndScaledAsItSays) {
    const Icon& c = GetParam();
    // The layout's own place and scale of the icon, from a dialog without offset or scale.
    auto* plain = Open<DialogView_YesNo>(Question(L"prskills/icon-mana.png"));
    ASSERT_NE(plain, nullptr);
    // Place and scale are measured from a real dialog and not written down as numbers, so a change
    // to the bundled layout does not break the table.
    const engine::Point layoutPlace = plain->IconSprite()->GetPosition();
    const float layoutScale = plain->IconSprite()->GetScale();
    // The measuring dialog is closed before the one under test opens, so its view must not be used
    // after this.
    gDialogMgr.CloseAll();

    auto* view = Open<DialogView_YesNo>(Question(c.frame, c.offset, c.scale));
    ASSERT_NE(view, nullptr);
    engine::Sprite* sprite = view->IconSprite();
    EXPECT_EQ(sprite->IsVisible(), c.shown);
    // A hidden sprite has no place or scale worth checking, so the zeros in those rows are never
    // compared.
    if (!c.shown) return;
    EXPECT_EQ(sprite->GetSpriteFrame(),
              engine::SpriteFrameCache::Instance().SpriteFrameByName("prskills/icon-mana.png"));
    // The model's offset is added to the layout's place: with (-20, 7) a sprite at (100, 50) would
    // stand at (80, 57).
    EXPECT_EQ(sprite->GetPosition(), (engine::Point{layoutPlace.x + c.shift.x, layoutPlace.y + c.shift.y}));
    EXPECT_EQ(sprite->IsIgnoreAnchorPointForPosition(), c.placedByCorner);
    EXPECT_FLOAT_EQ(sprite->GetScale(), c.shownScale < 0 ? layoutScale : c.shownScale);
}

// Each row's name becomes the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Icons, DialogIcons,
    ::testing::Values(
        Icon{"NoneHidesTheSprite", L"", iPoint(10, 5), 3.0f, false, false, {}, 0},
        Icon{"UnknownFrameHidesIt", L"nowhere/none.png", iPoint(), -1.0f, false, false, {}, 0},
        Icon{
            "NoOffsetKeepsTheLayoutsPlaceAndScale", L"prskills/icon-mana.png", iPoint(), -1.0f, true, false, {}, -1.0f},
        Icon{
            "AnOffsetPlacesByTheCorner", L"prskills/icon-mana.png", iPoint(-20, 7), -1.0f, true, true, {-20, 7}, -1.0f},
        Icon{"AScaleIsTaken", L"prskills/icon-mana.png", iPoint(), 0.5f, true, false, {}, 0.5f}),
    [](const ::testing::TestParamInfo<Icon>& info) { return std::string(info.param.name); });

// A text dialog's view on a layout of its own.
class ElsewhereView : public MessageDialogView {
public:
    // The list names the handlers that the layout must have a button for; a layout without an
    // "onOk" button leaves the dialog with no way to be answered.
    ElsewhereView(DialogController_Text& model, const wchar_t* layout) : MessageDialogView(model, layout, {"onOk"}) {}

protected:
    // Turns a handler name from the layout into a method; any name but "onOk" gives null.
    engine::MenuHandler Handler(const std::string& name) override {
        return name == "onOk" ? MakeMenuHandler(&DialogViewController::onOk) : nullptr;
    }
    // Left empty so that the layout needs no labels: these tests are about how the dialog closes.
    void Fill() override {}
};

class UnanswerableDialogs : public MessageDialogs {
protected:
    void SetUp() override {
        MessageDialogs::SetUp();
        // The temporary directory becomes a further resource root, so a layout written there is
        // found by name like a bundled one.
        platform::FileUtils::Instance().AddResourceRoot(dir.Path().string());
    }
    // Makes text dialogs open with this view in place of the one the base fixture registered. It
    // must be called before DoModal, and the layout name is kept as a bare pointer, so it has to
    // outlive the registration; string literals do.
    void Use(const wchar_t* layout) {
        views.AddView(TypeCookie<DialogController_Text>(), [layout](DialogController& model) {
            return RefPtr<DialogViewController>(
                MakeRef<ElsewhereView>(static_cast<DialogController_Text&>(model), layout));
        });
    }
    testing_support::TempDir dir;
};

TEST_F(UnanswerableDialogs, AMissingLayoutShowsTheDialogAndClosesItUnansweredAFrameLater) {
    Use(L"dialog/dialog-nowhere");
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(L"t", L"x"), Record(&results));
    EXPECT_EQ(scene->SubviewCount(), 2u) << "its view is pushed all the same";
    // The missing file is reported once, as a critical message.
    EXPECT_EQ(log.Count(logkit::LEVEL_CRITICAL, "vd"), 1u);
    // Were it to close during DoModal, the caller would get its callback before it had the dialog
    // back; so the closing waits for the next frame.
    EXPECT_TRUE(results.empty()) << "never from inside its opening";
    Frame();
    EXPECT_EQ(results, (std::vector<int>{-1}));
    EXPECT_EQ(scene->SubviewCount(), 1u);
}

TEST_F(UnanswerableDialogs, ALayoutWithoutItsButtonClosesUnansweredOnceItIsOnTop) {
    // The file lies under the folders and with the suffix of the large-screen idiom, while the
    // name given to Use has neither.
    dir.Write("layouts/pc/any/dialog/dialog-buttonless-pc.xml", "<Layout><Layer size=\"200,100\"/></Layout>");
    Use(L"dialog/dialog-buttonless");
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(L"first", L"x"), Record(&results));
    // Another dialog opens over it before the frame ends: it waits until that one closes.
    views.AddView<DialogController_YesNo, DialogView_YesNo>();
    // The question covers the buttonless dialog, so the frame that follows passes without closing
    // it.
    DialogController* over = gDialogMgr.DoModal(Question(), Record(&results));
    Frame();
    EXPECT_TRUE(results.empty());
    // The answer is set before the manager is told that the dialog is finished, because the
    // callback reads the result then. That records the 0 and uncovers the first dialog.
    over->SetResult(0);
    gDialogMgr.OnDialogFinished(over);
    Frame();
    // The order shows the wait: the covering question's 0 comes first, then the -1 of the
    // buttonless dialog a frame after it came to the top.
    EXPECT_EQ(results, (std::vector<int>{0, -1}));
    // The missing button is reported once, although the dialog went through more than one frame
    // before it closed.
    EXPECT_EQ(log.CountContaining("has no button \"onOk\""), 1u) << log.Dump();
}

}  // namespace
