// A battle screen around the real battle field, for tests of whole battles with the
// interactive driver and no window: a scene holding the field, pushed onto the engine's
// scene stack over the one that runs (a test runs one first) and popped as the driver
// asks, and controls that write down the log lines and pointer hints they are given. It
// is the installed battle screen for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "battle/BattleScreen.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "screens/BattleField.h"

namespace testing_support {

class FieldBattleScreen : public iBattleScreen {
public:
    FieldBattleScreen() : m_previous(InstallBattleScreen(this)) {
        m_scene = engine::Scene::Create();
        m_field = BattleField::create();
        m_scene->AddChild(m_field.Get());
    }
    ~FieldBattleScreen() override {
        InstallBattleScreen(m_previous);
        m_field->EndBattle();
    }
    FieldBattleScreen(const FieldBattleScreen&) = delete;
    FieldBattleScreen& operator=(const FieldBattleScreen&) = delete;

    void setup(iBattleWrapper*, SURF_TYPE, int32_t) override { ++setups; }
    // Over the scene that runs, as the battle goes over the map.
    void PushScene() override {
        engine::Director::Instance().PushScene(m_scene.Get());
        ++pushed;
    }
    void PopScene() override {
        engine::Director::Instance().PopScene();
        --pushed;
    }
    void BeginBattle(iBattleWrapper*) override {}
    iBattleControlsScreen& Controls() override { return m_controls; }
    iBattleFieldScreen& Field() override { return *m_field; }

    BattleField& RealField() { return *m_field; }
    engine::Scene* Scene() { return m_scene.Get(); }

    int setups = 0;
    int pushed = 0;
    std::vector<std::string> log;
    std::vector<std::string> hints;

private:
    class ControlsLog : public iBattleControlsScreen {
    public:
        explicit ControlsLog(FieldBattleScreen& screen) : m_screen(screen) {}
        void BeginBattle(iBattleWrapper*) override {}
        void EndBattle() override {}
        void AddLogEvent(const iWideString& text) override { m_screen.log.push_back(text.toUTF().Std()); }
        void AddTemporaryLogMsg(const iWideString& text) override { m_screen.hints.push_back(text.toUTF().Std()); }
        void AddCellEvent(const iWideString&, const iPoint&) override {}
        void OnGroupChanged() override {}
        void OnStartActList() override {}
        void OnEndActList() override {}

    private:
        FieldBattleScreen& m_screen;
    };

    iBattleScreen* m_previous;
    ControlsLog m_controls{*this};
    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<BattleField> m_field;
};

}  // namespace testing_support
