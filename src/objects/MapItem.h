// A thing lying on one cell of the adventure map until a hero takes it, possibly
// guarded by an army. The kinds (MapItemKinds.h: minerals, chests, artifacts, ...) add
// their contents and their own pick-up.
//
// A touch runs in steps: an optional message of the map, then the guarded pick-up of
// the base (a fight question for the player at the screen, a battle at once for any
// other hero), then the kind's pick-up, which may ask a question of its own. Dialog
// callbacks re-enter the base's steps (Callback_MapItem with the generic flag) or the
// kind's. An item that is taken leaves the world through the hero, which frees it:
// nothing touches it after that.
//
// The record in maps and saves ("MapItem"): "Type", "x", "y", a "Guard" child while a
// guard stands, "Message" when there is one, then the kind's attributes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/SoundDesc.h"
#include "core/WideString.h"
#include "objects/MapObject.h"
#include "resources/ResolutionManager.h"
#include "world/ArmyOwner.h"

class DialogController;
class iHero;

class iMapItem : public iBaseMapObject, public iArmyOwner {
public:
    IMPLEMENT_TYPE_AWARE(iMapItem)

    // Where a touch stands. The kinds' own questions use STEP_KIND_DIALOG.
    enum Step : int32_t {
        STEP_START = 0,
        STEP_FIGHT = 1,
        STEP_KIND_DIALOG = 2,
    };

    // No message, no guards, no pictures yet (the kinds look theirs up).
    iMapItem(const iPoint& pos, MAP_ITEM_TYPE type);
    ~iMapItem() override;

    // ---- The record.
    // The item of a "MapItem" element, its random values drawn and then replaced by
    // those the record holds. Null, with a warning in "vd", for a type that makes no
    // item, an artifact that names none, or a spell or key colour out of range.
    // newGame goes to the guard army's reading.
    static std::unique_ptr<iMapItem> createFromXML(const Attributes& attributes, bool newGame);
    // "Guard..." elements go to the guard army; the kinds read their own attributes at
    // the empty path.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

    MAP_ITEM_TYPE Type() const { return m_type; }
    // Not empty: the map holds a message text (MAPITEM_MSG) for this item.
    const iWideString& Message() const { return m_message; }
    void SetMessage(const iWideString& message) { m_message = message; }
    // The picture at a scale the device supports; -1 for none.
    int32_t Sprite(RESOLUTION_SCALE scale) const;
    int32_t PickupStep() const { return m_step; }
    bool CanBeEmpty() const override { return true; }

    // ---- The touch.
    // interactive: the hero's owner is the player at the screen; firstTouch: false for
    // the touch that follows a battle won against the guards (no message again).
    virtual void Activate(iHero* hero, bool interactive, bool firstTouch);
    // The item leaves the map through the hero; it is gone when this returns.
    virtual void Disappear(iHero* hero);
    // The guarded pick-up; the kinds override it with their own, which the base calls
    // once no guard stands.
    virtual void Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog);
    // The localised display name.
    virtual iWideString Name() const = 0;

protected:
    // Looks the picture up for every supported scale: the format holds one "%s" for
    // the scale's suffix.
    void SetSprites(const iWideString& format);
    void SetSprite(RESOLUTION_SCALE scale, int32_t sprite);
    // A random name of the list played, for an interactive hero only.
    static void PlayPickupSound(const SoundList& sounds, bool interactive);
    // The battle against the guards: the hero attacks on its cell's surface.
    void BeginGuardBattle(iHero* hero, bool automatic);
    // The kind's attributes of the record, after the base's.
    virtual void ReadOwnAttributes(const Attributes& attributes) { (void)attributes; }
    virtual void WriteOwnAttributes(XmlBuilder& builder) const { (void)builder; }

    iWideString m_message;
    std::array<int32_t, RESOLUTION_SCALE_COUNT> m_sprites;
    MAP_ITEM_TYPE m_type;
    int32_t m_step = STEP_START;
};
