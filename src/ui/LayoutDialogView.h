// The view of a dialog built from one layout file: the layout (per idiom, any
// orientation) is loaded into the dialog's root with the view as its owner, filled,
// and centred in the root. A rebuild (rotation, language) clears the members first,
// so a layout without one keeps no stale node of the last build.
//
// A layout that is missing, or that lacks a button the dialog cannot close without
// (its closers), is logged and the dialog closes unanswered a frame later; a missing
// member that the dialog can do without is logged and left out.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/Dialogs.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "ui/Dialog.h"

class LayoutDialogView : public DialogViewController {
public:
    engine::RefPtr<engine::Layer> ReloadNode() override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;
    void Cleanup() override { ClearMembers(); }

    // The loaded layout's root inside the dialog's root.
    engine::Node* Panel() const { return m_panel.Get(); }

protected:
    LayoutDialogView(DialogController& model, const wchar_t* layout, std::vector<std::string> closers)
        : DialogViewController(model), m_layout(layout), m_closers(std::move(closers)) {}

    // The handler of a selector of the dialog's layout, or null.
    virtual engine::MenuHandler Handler(const std::string& name) = 0;
    // Every member back to empty; overrides call the base.
    virtual void ClearMembers() { m_panel.Reset(); }
    // Fills the bound members.
    virtual void Fill() = 0;
    // Warns of a member the layout lacks; true when it is there.
    bool Present(const engine::Node* member, const char* name) const;

private:
    const wchar_t* m_layout;
    std::vector<std::string> m_closers;
    std::set<std::string> m_resolved;
    engine::RefPtr<engine::Node> m_panel;
};
