// The view side of a dialog. The rules' DialogController is the model (what the
// dialog shows, its result and value words, its callbacks); a DialogViewController is
// the view controller bound to it, built by the dialog presenter (DialogViews.h) when
// the model opens and popped when it closes. A view closes only by finishing its
// model through the dialog manager, which pops the view before the callbacks fire.
//
// DialogBaseLayer is every dialog's root layer: the size of the window, taking all
// touches at once as a standard delegate. Controls inside the dialog take the touches
// that land on them first (targeted, swallowing), so a touch that ends on it ended on
// the dialog's empty space. The left mouse button reaches it as a touch too. Layouts
// may use it as a node ("DialogBaseLayer", made by DialogBaseLoader).
//
// A dialog's view takes every member its layout offers (those it does not know it
// ignores). A view that cannot let the player answer (its layout is missing, or the
// buttons that close it) logs why and closes its model unanswered (result -1) one
// frame after it was shown, so whoever opened it goes on.
#pragma once

#include "game/Dialogs.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Touch.h"
#include "ui/RootLayers.h"
#include "ui/ViewController.h"

class DialogBaseLayer : public engine::Layer {
public:
    // A plain layer with the mouse proxy on; its touch input is off until asked for.
    static engine::RefPtr<DialogBaseLayer> create();

    void ccTouchesBegan(const engine::TouchSet&) override {}
    // The top dialog hears of a tap on its empty space.
    void ccTouchesEnded(const engine::TouchSet& touches) override;
};

using DialogBaseLoader = UILayerLoader<DialogBaseLayer>;

class DialogViewController : public ViewController {
public:
    explicit DialogViewController(DialogController& model) : m_model(&model) {}

    // The model while the dialog is open; null once it has closed (the manager frees it).
    DialogController* Model() const { return m_model; }
    // The presenter's notice that the model has left the dialog manager.
    void DetachModel() { m_model = nullptr; }

    // A DialogBaseLayer at the origin, anchored at its bottom left, the size of the
    // window, taking touches. Dialogs load their layout into it.
    engine::RefPtr<engine::Layer> ReloadNode() override;

    // A tap on the dialog's root outside any control.
    virtual void onEmptySpaceClicked() {}

    // Every member offered is taken; those a dialog does not list are ignored.
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override {
        (void)name;
        (void)node;
        return true;
    }

    // Closes the model with result -1 at the next frame in which it is the top
    // dialog; for a view the player cannot answer. Nothing once it has closed.
    void CloseUnansweredLater();

    // Closes the dialog; its callbacks fire. Nothing once it has closed.
    void Finish();
    // An OK button's handler: result 1, then Finish.
    void onOk(engine::Object* sender);

private:
    void CloseIfTop();

    DialogController* m_model;
};
