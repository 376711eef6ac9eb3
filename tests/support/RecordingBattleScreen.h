// A battle screen for tests: the scene with its controls and its field, all recording
// every call the interactive driver makes into one list of lines ("scene.Push",
// "controls.AddLogEvent Round 1", "field.OnMove"), the field answering its idle test as
// the test sets it. It is the installed battle screen for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "battle/BattleScreen.h"
#include "core/EnumNames.h"
#include "core/Geometry.h"
#include "core/WideString.h"

namespace testing_support {

class RecordingBattleScreen : public iBattleScreen {
public:
    // Installing hands back the screen that was there before, which the destructor puts back.
    // Nested screens must therefore go in the reverse order of their making.
    RecordingBattleScreen() : m_previous(InstallBattleScreen(this)) {}
    ~RecordingBattleScreen() override { InstallBattleScreen(m_previous); }
    // A copy would hold doubles of its own without being the installed screen, and its destructor
    // would put the previous screen back too early.
    RecordingBattleScreen(const RecordingBattleScreen&) = delete;
    RecordingBattleScreen& operator=(const RecordingBattleScreen&) = delete;

    void setup(iBattleWrapper* driver, SURF_TYPE surface, int32_t backgroundSeed) override {
        // The range is tested before the name table is indexed. A surface outside it with seed 7
        // gives "scene.setup NONE 7".
        const std::string surf = surface >= 0 && surface < SURF_COUNT ? SURF_TYPE_ID[surface].toUTF().Std() : "NONE";
        Record("scene.setup " + surf + " " + std::to_string(backgroundSeed) + Whose(driver));
    }
    // The count rises after the line is recorded and has no floor in PopScene: a push and a pop
    // bring it back to 0, a pop alone leaves -1. A test can check the balance without reading the
    // lines.
    void PushScene() override {
        Record("scene.Push");
        ++pushed;
    }
    void PopScene() override {
        Record("scene.Pop");
        --pushed;
    }
    void BeginBattle(iBattleWrapper* driver) override { Record("scene.BeginBattle" + Whose(driver)); }
    // The doubles are members, so these references hold as long as the screen does. Asking for
    // them leaves no line.
    iBattleControlsScreen& Controls() override { return m_controls; }
    iBattleFieldScreen& Field() override { return m_field; }

    // The lines that start with the prefix.
    std::vector<std::string> CallsOf(const std::string& prefix) const {
        // A line shorter than the prefix does not match, and an empty prefix returns all lines.
        // "scene.P" finds both "scene.Push" and "scene.Pop", while "field." picks out one part of
        // the screen. The result is a copy, unaffected by later calls.
        std::vector<std::string> out;
        for (const std::string& line : calls)
            if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
        return out;
    }

    // Scene, controls and field write to this one list, so the order between them can be checked.
    // It is public: a test may clear it between steps.
    std::vector<std::string> calls;
    bool idle = true;     // the field's answer
    int pushed = 0;       // scenes on the stack
    int groupsAdded = 0;  // the field's addBattleGroup calls
    // The driver the screen should be handed; another one is marked in the lines.
    const iBattleWrapper* expectedDriver = nullptr;

private:
    // Being nested, the double can reach the private Record and Whose of the screen; it keeps no
    // state of its own beyond the reference.
    class ControlsDouble : public iBattleControlsScreen {
    public:
        explicit ControlsDouble(RecordingBattleScreen& screen) : m_screen(screen) {}
        void BeginBattle(iBattleWrapper* driver) override {
            m_screen.Record("controls.BeginBattle" + m_screen.Whose(driver));
        }
        void EndBattle() override { m_screen.Record("controls.EndBattle"); }
        void AddLogEvent(const iWideString& text) override {
            m_screen.Record("controls.AddLogEvent " + text.toUTF().Std());
        }
        void AddTemporaryLogMsg(const iWideString& text) override {
            m_screen.Record("controls.AddTemporaryLogMsg " + text.toUTF().Std());
        }
        void AddCellEvent(const iWideString& text, const iPoint& cell) override {
            // The cell comes before the text, so a text with spaces stays readable at the end:
            // cell 3,4 with "Hit" gives "controls.AddCellEvent 3,4 Hit".
            m_screen.Record("controls.AddCellEvent " + std::to_string(cell.x) + "," + std::to_string(cell.y) + " " +
                            text.toUTF().Std());
        }
        void OnGroupChanged() override { m_screen.Record("controls.OnGroupChanged"); }
        void OnStartActList() override { m_screen.Record("controls.OnStartActList"); }
        void OnEndActList() override { m_screen.Record("controls.OnEndActList"); }

    private:
        RecordingBattleScreen& m_screen;
    };

    // Notes which kind of act arrived and nothing about its contents: the act pointers are never
    // read, so a test can't tell two moves apart by their lines.
    class FieldDouble : public iBattleFieldScreen {
    public:
        explicit FieldDouble(RecordingBattleScreen& screen) : m_screen(screen) {}
        void BeginBattle(iBattleWrapper* driver) override {
            m_screen.Record("field.BeginBattle" + m_screen.Whose(driver));
        }
        void EndBattle() override { m_screen.Record("field.EndBattle"); }
        void addBattleGroup(const iBattleGroup* group) override {
            (void)group;
            // Groups are only counted, with no line in the list, so their place among the other
            // calls is not seen.
            ++m_screen.groupsAdded;
        }
        // Read afresh at each call and not recorded: a test can change the answer midway, and a
        // driver that polls does not fill the list.
        bool isIdle() const override { return m_screen.idle; }
        void OnGroupChanged() override { m_screen.Record("field.OnGroupChanged"); }
        void OnStartActList() override { m_screen.Record("field.OnStartActList"); }
        void OnEndActList() override { m_screen.Record("field.OnEndActList"); }
        void OnMove(iBattleAct_Move*) override { m_screen.Record("field.OnMove"); }
        void OnBeginMoving(iBattleAct_BeginMoving*) override { m_screen.Record("field.OnBeginMoving"); }
        void OnEndMoving(iBattleAct_EndMoving*) override { m_screen.Record("field.OnEndMoving"); }
        void OnRotate(iBattleAct_Rotate*) override { m_screen.Record("field.OnRotate"); }
        void OnAttack(iBattleAct_Attack*) override { m_screen.Record("field.OnAttack"); }
        void OnShoot(iBattleAct_Shoot*) override { m_screen.Record("field.OnShoot"); }
        void OnDelay(iBattleAct_Delay*) override { m_screen.Record("field.OnDelay"); }
        void OnGoodMorale(iBattleAct_GoodMorale*) override { m_screen.Record("field.OnGoodMorale"); }
        void OnBadMorale(iBattleAct_BadMorale*) override { m_screen.Record("field.OnBadMorale"); }
        void OnGoodLuck(iBattleAct_GoodLuck*) override { m_screen.Record("field.OnGoodLuck"); }
        void OnBadLuck(iBattleAct_BadLuck*) override { m_screen.Record("field.OnBadLuck"); }
        void OnCastSpell(iBattleAct_CastSpell*) override { m_screen.Record("field.OnCastSpell"); }
        void OnFortDmg(iBattleAct_FortDmg*) override { m_screen.Record("field.OnFortDmg"); }
        void OnCatapult(iBattleAct_Catapult*) override { m_screen.Record("field.OnCatapult"); }
        void OnTurret(iBattleAct_Turret*) override { m_screen.Record("field.OnTurret"); }
        void OnGate(iBattleAct_Gate*) override { m_screen.Record("field.OnGate"); }
        void OnMoatDmg(iBattleAct_MoatDmg*) override { m_screen.Record("field.OnMoatDmg"); }

    private:
        RecordingBattleScreen& m_screen;
    };

    // With no expected driver set, nothing is marked. Once it is set, any other pointer, null
    // included, adds the suffix, so a comparison of whole lines fails on a wrong driver.
    std::string Whose(const iBattleWrapper* driver) const {
        return expectedDriver && driver != expectedDriver ? " (another driver)" : "";
    }
    void Record(std::string line) { calls.push_back(std::move(line)); }

    iBattleScreen* m_previous;
    // The doubles only bind a reference to the screen while it is being built; they must not call
    // it from their constructors.
    ControlsDouble m_controls{*this};
    FieldDouble m_field{*this};
};

}  // namespace testing_support
