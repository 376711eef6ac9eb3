// Every bundled layout, in both idioms: it loads with no warning or error, binds every
// member and button its controller or widget expects, has no button without a handler,
// and lays each dialog out inside the window with everything inside its panel. Every
// file under data/layouts is one of the table's.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "UiTestBed.h"
#include "core/TextMgr.h"
#include "game/LoadingDialog.h"
#include "platform/engine/LabelBMFont.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/LoadingDialogView.h"
#include "ui/MessageDialogs.h"
#include "ui/ProgressBarUI.h"
#include "ui/ResourceNaming.h"
#include "ui/ResourcesUI.h"
#include "ui/ScrollBarUI.h"
#include "ui/SliderUI.h"
#include "ui/UICommon.h"

namespace {

using engine::MakeMenuHandler;
using engine::MakeRef;
using engine::MenuItem;
using engine::Node;
using engine::RefPtr;

enum class Kind {
    kTextDialog,
    kQuestionDialog,
    kIconDialog,
    kLoadingDialog,
    kScrollBar,
    kSlider,
    kProgressBar,
    kResources,
    kResourcesPicker
};

struct Row {
    const char* name;
    const wchar_t* base;
    Kind kind;
};

const Row kRows[] = {
    {"TextDialog", L"dialog/dialog-standard-scrolling", Kind::kTextDialog},
    {"QuestionDialog", L"dialog/dialog-yes-no", Kind::kQuestionDialog},
    {"IconDialog", L"dialog/dialog-icon", Kind::kIconDialog},
    {"LoadingDialog", L"dialog/dialog-loading", Kind::kLoadingDialog},
    {"ScrollBar", L"widgets/scrollbar", Kind::kScrollBar},
    {"Slider", L"widgets/slider", Kind::kSlider},
    {"ProgressBar", L"widgets/progressbar", Kind::kProgressBar},
    {"Resources", L"widgets/resources", Kind::kResources},
    {"ResourcesPicker", L"widgets/resources-picker", Kind::kResourcesPicker},
};

const int kIdioms[] = {DeviceMgr::kIdiomLargeScreen, DeviceMgr::kIdiomPhone};

iWideString PathOf(const Row& row) {
    return constructLayoutName(iWideString(row.base), true, false, true);
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.origin.x >= outer.origin.x - kSlack && inner.origin.y >= outer.origin.y - kSlack &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width + kSlack &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height + kSlack;
}

// What a node's descendants cover sticks out of the rectangle.
void ExpectAllInside(const Node* node, const engine::Rect& outer, const std::string& where) {
    for (const Node* child : node->Children()) {
        if (!child->IsVisible()) continue;
        EXPECT_TRUE(Inside(child->ScreenRect(), outer))
            << where << ": a child of tag " << child->GetTag() << " at (" << child->ScreenRect().origin.x << ", "
            << child->ScreenRect().origin.y << ") sticks out";
        ExpectAllInside(child, outer, where);
    }
}

class BundledLayouts : public ui_testbed::BundledUiTest, public ::testing::WithParamInterface<std::tuple<Row, int>> {
protected:
    // Every button has a handler and a target.
    static void ExpectNoDeadButtons(Node* root, const std::string& where) {
        std::vector<MenuItem*> items;
        ui_testbed::CollectItems(root, items);
        for (MenuItem* item : items) EXPECT_TRUE(item->Target() && item->Handler()) << where << ": a dead button";
    }
    // The dialog's view built from its layout; the checks that every dialog shares.
    template <class View, class Model>
    void CheckDialog(Model& model, const std::vector<engine::MenuHandler>& buttons, const std::string& where) {
        RefPtr<View> view = MakeRef<View>(model);
        RefPtr<engine::Layer> root = view->ReloadNode();
        ASSERT_NE(root, nullptr);
        ASSERT_NE(view->Panel(), nullptr) << where;
        EXPECT_NE(view->TextLabel(), nullptr) << where;
        EXPECT_NE(view->TitleLabel(), nullptr) << where;
        for (const engine::MenuHandler handler : buttons) {
            MenuItem* button = ui_testbed::ItemWithHandler(view->Panel(), handler);
            ASSERT_NE(button, nullptr) << where;
            EXPECT_EQ(button->Target(), static_cast<engine::Object*>(view.Get())) << where;
            // Its caption is one of the dialog buttons' texts.
            std::vector<engine::LabelBMFont*> captions;
            for (Node* child : button->Children())
                if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) captions.push_back(label);
            ASSERT_EQ(captions.size(), 1u) << where;
            EXPECT_NE(captions[0]->GetString(), gTextMgr[L"VOID"].toUTF().Std()) << where;
            EXPECT_GT(captions[0]->Quads().size(), 0u) << where << ": the caption shows in its font";
            EXPECT_TRUE(Inside(captions[0]->ScreenRect(), button->ScreenRect())) << where << ": caption fits";
        }
        ExpectNoDeadButtons(view->Panel(), where);
        const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
        const engine::Rect panel = view->Panel()->ScreenRect();
        EXPECT_TRUE(Inside(panel, window)) << where << ": the dialog is larger than the window";
        ExpectAllInside(view->Panel(), panel, where);
        last = view;
    }
    RefPtr<ViewController> last;
};

TEST_P(BundledLayouts, LoadsWithoutAWarningAndBindsWhatItsOwnerExpects) {
    const Row& row = std::get<0>(GetParam());
    UseIdiom(std::get<1>(GetParam()));
    const iWideString path = PathOf(row);
    const std::string where = path.toUTF().Std();
    testing_support::LogCapture log;
    const iWideString text(L"The scouts report a dragon in the hills to the north of the old mill.");

    switch (row.kind) {
        case Kind::kTextDialog: {
            DialogController_Text model(L"A Title", text);
            CheckDialog<DialogView_Text>(model, {MakeMenuHandler(&DialogViewController::onOk)}, where);
            auto* view = static_cast<DialogView_Text*>(last.Get());
            ASSERT_NE(view->Content(), nullptr) << where;
            ASSERT_NE(view->ScrollBar(), nullptr) << where;
            EXPECT_EQ(view->Content()->GetContainer(), view->TextLabel()) << where << ": the text is the content";
            EXPECT_NE(view->ScrollBar()->Thumb(), nullptr) << where;
            EXPECT_EQ(view->ScrollBar()->GetScrollView(), view->Content()) << where;
            break;
        }
        case Kind::kQuestionDialog: {
            DialogController_YesNo model(L"A Title", text, L"prskills/icon-mana.png", L"12");
            CheckDialog<DialogView_YesNo>(
                model, {MakeMenuHandler(&DialogView_YesNo::onYes), MakeMenuHandler(&DialogView_YesNo::onNo)}, where);
            auto* view = static_cast<DialogView_YesNo*>(last.Get());
            EXPECT_NE(view->SmallLabel(), nullptr) << where;
            ASSERT_NE(view->IconSprite(), nullptr) << where;
            EXPECT_TRUE(view->IconSprite()->IsVisible()) << where;
            break;
        }
        case Kind::kIconDialog: {
            DialogController_Glyph model(L"prskills/icon-mana.png", L"A Title", text, L"+10");
            CheckDialog<DialogView_Glyph>(model, {MakeMenuHandler(&DialogViewController::onOk)}, where);
            auto* view = static_cast<DialogView_Glyph*>(last.Get());
            EXPECT_NE(view->SmallLabel(), nullptr) << where;
            EXPECT_NE(view->IconSprite(), nullptr) << where;
            break;
        }
        case Kind::kLoadingDialog: {
            DialogController_Loading model;
            RefPtr<DialogView_Loading> view = MakeRef<DialogView_Loading>(model);
            RefPtr<engine::Layer> root = view->ReloadNode();
            ASSERT_NE(root, nullptr);
            ASSERT_NE(view->Panel(), nullptr) << where;
            EXPECT_NE(view->TitleLabel(), nullptr) << where;
            ASSERT_NE(view->ProgressBar(), nullptr) << where;
            ASSERT_NE(view->ProgressBar()->Bar(), nullptr) << where;
            EXPECT_EQ(view->ProgressBar()->Percent(), 0.0f) << where;
            std::vector<MenuItem*> items;
            ui_testbed::CollectItems(view->Panel(), items);
            EXPECT_TRUE(items.empty()) << where << ": nothing closes the loading dialog";
            const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
            const engine::Rect panel = view->Panel()->ScreenRect();
            EXPECT_TRUE(Inside(panel, window)) << where << ": the dialog is larger than the window";
            // The bar at its full length fits on its track inside the panel.
            view->ProgressBar()->updateProgressBar(1, 1);
            ExpectAllInside(view->Panel(), panel, where);
            ExpectAllInside(view->ProgressBar(), view->ProgressBar()->ScreenRect(), where);
            last = view;
            break;
        }
        case Kind::kProgressBar: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* bar = dynamic_cast<ProgressBarUILayer*>(root.Get());
            ASSERT_NE(bar, nullptr) << where;
            ASSERT_NE(bar->Bar(), nullptr) << where;
            EXPECT_FALSE(bar->IsVertical()) << where;
            bar->updateProgressBar(1, 1);
            ExpectAllInside(bar, bar->ScreenRect(), where);
            break;
        }
        case Kind::kScrollBar: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* bar = dynamic_cast<ScrollBarUILayer*>(root.Get());
            ASSERT_NE(bar, nullptr) << where;
            EXPECT_NE(bar->Thumb(), nullptr) << where;
            EXPECT_NE(bar->Track(), nullptr) << where;
            ASSERT_NE(bar->UpButton(), nullptr) << where;
            ASSERT_NE(bar->DownButton(), nullptr) << where;
            EXPECT_EQ(bar->UpButton()->Target(), static_cast<engine::Object*>(bar)) << where;
            EXPECT_EQ(bar->DownButton()->Handler(), MakeMenuHandler(&ScrollBarUILayer::onScrollDown)) << where;
            ExpectNoDeadButtons(bar, where);
            ExpectAllInside(bar, bar->ScreenRect(), where);
            break;
        }
        case Kind::kSlider: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* slider = dynamic_cast<SliderUILayer*>(root.Get());
            ASSERT_NE(slider, nullptr) << where;
            EXPECT_NE(slider->Bar(), nullptr) << where;
            EXPECT_NE(slider->Track(), nullptr) << where;
            ASSERT_NE(slider->UpButton(), nullptr) << where;
            ASSERT_NE(slider->DownButton(), nullptr) << where;
            EXPECT_EQ(slider->UpButton()->Handler(), MakeMenuHandler(&SliderUILayer::onUp)) << where;
            ExpectNoDeadButtons(slider, where);
            ExpectAllInside(slider, slider->ScreenRect(), where);
            break;
        }
        case Kind::kResources:
        case Kind::kResourcesPicker: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* bar = dynamic_cast<ResourcesUILayer*>(root.Get());
            ASSERT_NE(bar, nullptr) << where;
            for (int i = 0; i < MINERAL_COUNT; ++i) {
                EXPECT_NE(bar->Label(i), nullptr) << where << " mineral " << i;
                EXPECT_NE(bar->Icon(i), nullptr) << where << " mineral " << i;
                if (row.kind == Kind::kResourcesPicker) {
                    ASSERT_NE(bar->Button(i), nullptr) << where << " mineral " << i;
                    EXPECT_EQ(bar->Button(i)->Target(), static_cast<engine::Object*>(bar)) << where;
                } else {
                    EXPECT_EQ(bar->Button(i), nullptr) << where;
                }
            }
            ExpectNoDeadButtons(bar, where);
            iMineralSet amounts;
            for (int i = 0; i < MINERAL_COUNT; ++i) amounts[i] = 10000 * (i + 1);
            bar->updateResources(amounts, true);
            ExpectAllInside(bar, bar->ScreenRect(), where);
            break;
        }
    }
    EXPECT_EQ(log.Problems(), 0u) << where << "\n" << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, BundledLayouts,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::ValuesIn(kIdioms)),
                         [](const ::testing::TestParamInfo<std::tuple<Row, int>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == DeviceMgr::kIdiomLargeScreen ? "Large" : "Phone");
                         });

class LayoutFiles : public ui_testbed::BundledUiTest {};

TEST_F(LayoutFiles, EveryBundledLayoutFileIsInTheTable) {
    std::set<std::string> expected;
    for (const int idiom : kIdioms) {
        UseIdiom(idiom);
        for (const Row& row : kRows) expected.insert(PathOf(row).toUTF().Std());
    }
    std::set<std::string> found;
    const std::filesystem::path root = testing_support::BundledPath("layouts");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        found.insert("layouts/" + std::filesystem::relative(entry.path(), root).generic_string());
    }
    EXPECT_EQ(found, expected);
}

}  // namespace
