// A graphics context made anew while a map is shown ("event_come_to_foreground"): the
// running animations end through their finalize (a walking hero stops where it stands,
// a fading object leaves), nothing of the old context is deleted in the new one, and a
// loading dialog rebuilds programs, render set-up, render lists, pictures and buffers
// in that order. With no map loaded nothing opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/DialogManager.h"
#include "game/GameLoadTasks.h"
#include "game/LoadingDialog.h"
#include "mapview/MapAnimations.h"
#include "mapview/MapDrawBed.h"
#include "objects/MapItemKinds.h"
#include "platform/engine/NotificationCenter.h"
#include "platform/engine/Scheduler.h"
#include "world/Path.h"

namespace {

using mapview_test::MapDrawBed;
using mapview_test::WorldBuilder;

class MapContext : public MapDrawBed {
protected:
    void TearDown() override {
        gDialogMgr.CloseAll();
        MapDrawBed::TearDown();
    }
    // A 10 x 6 map: red's hero at (2, 2) walking east, its first step being shown; a
    // chest at (6, 4) fading out.
    void WalkAndFade() {
        sprites->Add("resources.chest_2x");
        Build(WorldBuilder::Uniform(10, 6, 'g'));
        chest = world().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(6, 4), 500));
        hero = AddHero(red, iPoint(2, 2));
        red->SetCurHero(hero);
        Load();
        iPath path(hero->Pos());
        for (int x = 3; x <= 6; ++x) path.AppendStep({x, 2, 10, PATH_ACT_MOVE});
        hero->SetPath(path);
        hero->SetMoves(1000);
        ASSERT_TRUE(hero->Step());
        game.OnDisapObject(chest);
        view->Update(0.05f);
        ASSERT_TRUE(view->isPlayingBlockingAni());
        ASSERT_TRUE(hero->IsMoving());
    }
    static std::vector<std::string> TaskTypes(const DialogController_Loading& dialog) {
        std::vector<std::string> out;
        for (const LoadTask* task : dialog.QueuedTasks()) out.push_back(typeid(*task).name());
        return out;
    }
    template <class... Tasks>
    static std::vector<std::string> Types() {
        return {typeid(Tasks).name()...};
    }

    iHero* hero = nullptr;
    iMapItem* chest = nullptr;
};

TEST_F(MapContext, AReturnToTheForegroundEndsTheAnimationsAndRebuildsTheMapInALoadingDialog) {
    WalkAndFade();
    const uint32_t oldProgram = ProgramOf(iWorldNode::SHADER_OVERLAND);
    fake.ClearRecord();
    engine::NotificationCenter::Instance().PostNotification(engine::kNotificationComeToForeground);

    // Ended through their finalize: the step is not taken and the hero stands still,
    // so nothing waits for it; the fade's end took the chest off the map.
    EXPECT_TRUE(view->Animations().empty());
    EXPECT_FALSE(view->isPlayingBlockingAni());
    EXPECT_EQ(hero->Pos(), iPoint(2, 2));
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_TRUE(world().MapItems().empty());

    auto* dialog = DynamicCast<DialogController_Loading>(gDialogMgr.Top());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u);
    EXPECT_EQ(TaskTypes(*dialog), (Types<LoadTask_PrewarmShaders, LoadTask_InitRender, LoadTask_PrepareRenderList,
                                         LoadTask_PuzzleRender, LoadTask_BirdviewRender, LoadTask_FullPrerender>()));

    // The dialog runs one task a tenth of a second and closes.
    for (int step = 0; step < 20 && !gDialogMgr.IsEmpty(); ++step) engine::Scheduler::Instance().Update(0.1f);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    // Names of the old context mean nothing now: none was deleted or written.
    EXPECT_EQ(fake.Count(gl::RecordingGl::kDeleteBuffers), 0u);
    EXPECT_EQ(fake.Count(gl::RecordingGl::kDeleteProgram), 0u);
    EXPECT_EQ(fake.Count(gl::RecordingGl::kBufferSubData), 0u) << "only new buffers were filled";
    EXPECT_NE(ProgramOf(iWorldNode::SHADER_OVERLAND), oldProgram);
    EXPECT_TRUE(view->Shader(iWorldNode::SHADER_OVERLAND).program->IsLinked());
    EXPECT_TRUE(view->MapRendered());
    EXPECT_TRUE(view->PuzzleRendered());
    EXPECT_TRUE(view->BirdViewRendered());
    // The rebuild draws the hero in the cell where it stands.
    const iWorldNode::RenderItem* item = view->findRI(iPoint(2, 2), iWorldNode::RIT_HERO);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->object, hero);
}

TEST_F(MapContext, WithNoMapLoadedNothingOpensAndTheProgramsAreMadeAgain) {
    Build(WorldBuilder::Uniform(4, 4, 'g'));
    Load();
    view->onMapUnloaded();
    fake.ClearRecord();
    engine::NotificationCenter::Instance().PostNotification(engine::kNotificationComeToForeground);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(fake.Count(gl::RecordingGl::kCreateProgram), 3u) << "the next game warms none up";
    EXPECT_EQ(fake.Count(gl::RecordingGl::kDeleteProgram), 0u);
    for (int s = 0; s < iWorldNode::SHADER_COUNT; ++s)
        EXPECT_TRUE(view->Shader(static_cast<iWorldNode::SHADER_TYPE>(s)).program->IsLinked());
}

TEST_F(MapContext, AViewGoneHearsNoMore) {
    view->onMapUnloaded();
    screens.reset();
    scene->RemoveAllChildren();
    view.Reset();
    EXPECT_EQ(engine::NotificationCenter::Instance().ObserverCount(engine::kNotificationComeToForeground), 0u);
    engine::NotificationCenter::Instance().PostNotification(engine::kNotificationComeToForeground);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
}

}  // namespace
