// The meeting screen: two heroes of one player side by side, each with its info panel,
// backpack and army, so that creatures move between the two armies by the army strips'
// own rules (each strip is the other's partner). Artifacts do not move here: a drag
// between the backpacks changes neither. The map screen opens it (only with debug
// switch 6) for the first two heroes of the player at the screen:
//
//   OpenMeetingScreen(left, right);
//
// Layout "meeting/meeting-main" (per idiom): "leftheroinfo", "rightheroinfo",
// "leftbackpack", "rightbackpack", "leftgarrison", "rightgarrison"; selector "onExit".
// Both heroes must outlive the screen.
#pragma once

#include <string>

#include "core/WideString.h"
#include "game/Dialogs.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RefPtr.h"
#include "ui/ArtCtrUI.h"
#include "ui/ArtifactHolder.h"
#include "ui/Dialog.h"
#include "ui/DialogViews.h"
#include "ui/HeroInfoUI.h"
#include "ui/SingleGarrisonUI.h"
#include "ui/ViewController.h"

class iHero;

class DialogController_Meeting : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Meeting)
    DialogController_Meeting(iHero* left, iHero* right) : m_left(left), m_right(right) {}
    iHero* Left() const { return m_left; }
    iHero* Right() const { return m_right; }
    iWideString Describe() const override;

private:
    iHero* m_left;
    iHero* m_right;
};

class MeetingUIController : public DialogViewController, public ArtDelegate {
public:
    static constexpr const wchar_t* kLayout = L"meeting/meeting-main";

    explicit MeetingUIController(DialogController_Meeting& model)
        : DialogViewController(model), m_left(model.Left()), m_right(model.Right()) {}

    engine::RefPtr<engine::Layer> ReloadNode() override;
    void Cleanup() override { ClearMembers(); }
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

    // The exit button's handler stands beside the view's own exit, not in its place.
    using ViewController::onExit;
    void onExit(engine::Object*) { Finish(); }

    // Artifacts stay where they are.
    bool onArtPressed(ArtifactHolder*) override { return false; }
    void onArtReceiversSwapped(ArtifactHolder*, ArtifactHolder*) override {}
    void onArtReadyToSend(ArtifactHolder*) override {}
    void onArtNotReadyToSend(ArtifactHolder*) override {}

    struct Side {
        engine::RefPtr<HeroInfoUILayer> info;
        engine::RefPtr<ArtCtrUILayer> backpack;
        engine::RefPtr<SingleGarrisonUILayer> garrison;
    };
    const Side& LeftSide() const { return m_sides[0]; }
    const Side& RightSide() const { return m_sides[1]; }
    engine::Node* Root() const { return m_root.Get(); }

private:
    void ClearMembers();
    void Fill();

    iHero* m_left;
    iHero* m_right;
    engine::RefPtr<engine::Node> m_root;
    Side m_sides[2];
};

// The screen's row of the dialog presenter, and how the map screen opens it.
void AddMeetingScreenView(DialogViews& views);
void OpenMeetingScreen(iHero* left, iHero* right);
