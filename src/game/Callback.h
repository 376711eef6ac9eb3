// Deferred actions. Whoever opens a dialog hands the dialog manager a callback, and
// the callback fires with the finished dialog, whose result and value words it may
// read; an operation that completes without a dialog fires its follow-up with none.
// This is how visits, reward chains and level-ups continue after the player answers.
//
// A callback is owned by whoever holds it (a dialog's queue, a sequence, a caller)
// and fires at most once: Fire consumes it. Kinds that call back into map objects
// and heroes are added by the objects that use them.
#pragma once

#include <functional>
#include <memory>

#include "world/Army.h"
#include "world/NewLevelInfo.h"

class DialogController;
class RewardGiver;
class iHero;
class iMapEvent;
class iMapItem;

class Callback {
public:
    using Handler = std::function<void(DialogController* dialog)>;

    // A callback that does nothing when fired (a dialog opened with no target).
    Callback() = default;
    explicit Callback(Handler handler) : m_handler(std::move(handler)) {}
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    virtual ~Callback() = default;

    // The action, with the finished dialog or null. Callers use Fire, which consumes
    // the callback; kinds override this.
    virtual void fire(DialogController* dialog);

private:
    Handler m_handler;
};

// Fires a callback once and frees it; a null callback does nothing.
void Fire(std::unique_ptr<Callback> callback, DialogController* dialog);

// Fires the first callback with the dialog, then the second with the same dialog.
class Callback_Sequence : public Callback {
public:
    Callback_Sequence(std::unique_ptr<Callback> first, std::unique_ptr<Callback> second)
        : m_first(std::move(first)), m_second(std::move(second)) {}
    void fire(DialogController* dialog) override;

private:
    std::unique_ptr<Callback> m_first;
    std::unique_ptr<Callback> m_second;
};

// The army-room dialog closed: its value word (the slot given up, 6 for the
// newcomer) and the joining group go to the hero. Queued only on that dialog; fired
// with none it gives up the newcomer, with a warning.
class Callback_HeroArmyroom : public Callback {
public:
    Callback_HeroArmyroom(iHero* hero, const iCreatGroup& group) : m_hero(hero), m_group(group) {}
    void fire(DialogController* dialog) override;

private:
    iHero* m_hero;  // not owned; heroes outlive their dialogs
    iCreatGroup m_group;
};

// The level-up dialog closed: its value word (0 the first offer, 1 the second, -1 no
// choice) becomes the chosen skill, and the hero goes on with the follow-up. Queued
// only on that dialog; fired with none, or with another value, nothing is chosen,
// with a warning.
class Callback_HeroNewLevel : public Callback {
public:
    Callback_HeroNewLevel(iHero* hero, const iNewLevelInfo& info, std::unique_ptr<Callback> next)
        : m_hero(hero), m_info(info), m_next(std::move(next)) {}
    void fire(DialogController* dialog) override;

private:
    iHero* m_hero;  // not owned
    iNewLevelInfo m_info;
    std::unique_ptr<Callback> m_next;
};

// Re-enters a visit: the giver's Callback with the hero, the two flags and the dialog
// that closed. The giver must live until it fires (a visit ends when its object goes).
class Callback_Reward : public Callback {
public:
    Callback_Reward(RewardGiver* giver, iHero* hero, bool interactive, bool carried)
        : m_giver(giver), m_hero(hero), m_interactive(interactive), m_carried(carried) {}
    void fire(DialogController* dialog) override;

private:
    RewardGiver* m_giver;  // not owned
    iHero* m_hero;         // not owned
    bool m_interactive;
    bool m_carried;
};

// One pending reward has had its second stage: the giver's first pending item goes.
class Callback_RewardFinalize : public Callback {
public:
    explicit Callback_RewardFinalize(RewardGiver* giver) : m_giver(giver) {}
    void fire(DialogController* dialog) override;

private:
    RewardGiver* m_giver;  // not owned
};

// Re-enters a map item's touch with the hero, the two flags and the dialog that closed:
// generic, the guarded pick-up shared by every item; otherwise the item kind's own
// pick-up. The item must live until it fires.
class Callback_MapItem : public Callback {
public:
    Callback_MapItem(iMapItem* item, iHero* hero, bool interactive, bool firstTouch, bool generic)
        : m_item(item), m_hero(hero), m_interactive(interactive), m_firstTouch(firstTouch), m_generic(generic) {}
    void fire(DialogController* dialog) override;

private:
    iMapItem* m_item;  // not owned
    iHero* m_hero;     // not owned
    bool m_interactive;
    bool m_firstTouch;
    bool m_generic;
};

// Re-enters a map event's firing. The event must live until it fires.
class Callback_MapEvent : public Callback {
public:
    Callback_MapEvent(iMapEvent* event, iHero* hero, bool interactive, bool firstTouch)
        : m_event(event), m_hero(hero), m_interactive(interactive), m_firstTouch(firstTouch) {}
    void fire(DialogController* dialog) override;

private:
    iMapEvent* m_event;  // not owned
    iHero* m_hero;       // not owned
    bool m_interactive;
    bool m_firstTouch;
};

// The factory of the callbacks the world model queues. It has no state.
class CallbackMgr {
public:
    std::unique_ptr<Callback> CallbackSequence(std::unique_ptr<Callback> first, std::unique_ptr<Callback> second) const;
    std::unique_ptr<Callback> HeroArmyroomDlgCallback(iHero* hero, const iCreatGroup& group) const;
    std::unique_ptr<Callback> HeroNewLevelDlgCallback(iHero* hero, const iNewLevelInfo& info,
                                                      std::unique_ptr<Callback> next) const;
    std::unique_ptr<Callback> RewardDlgCallback(RewardGiver* giver, iHero* hero, bool interactive, bool carried) const;
    // The hero and the flags are those of the visit; only the giver is used.
    std::unique_ptr<Callback> RewardFinalizeDlgCallback(RewardGiver* giver, iHero* hero, bool interactive,
                                                        bool carried) const;
    std::unique_ptr<Callback> MapItemGenericDlgCallback(iMapItem* item, iHero* hero, bool interactive,
                                                        bool firstTouch) const;
    std::unique_ptr<Callback> MapItemDlgCallback(iMapItem* item, iHero* hero, bool interactive, bool firstTouch) const;
    std::unique_ptr<Callback> MapEventDlgCallback(iMapEvent* event, iHero* hero, bool interactive,
                                                  bool firstTouch) const;
    // A callback that runs the given dialog's own queued callbacks when fired.
    std::unique_ptr<Callback> UniversalCallback(DialogController* dialog) const;
};

extern CallbackMgr gCallbackMgr;
