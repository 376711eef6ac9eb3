// A map event: an invisible trigger on one cell, meant for some players and kinds of
// player. When a hero of such a player ends a step on its cell, the event tests its
// requirements, may make the hero fight its guards, and gives its rewards with the
// map's messages. It fires once and is then removed, which frees it, unless it is
// reusable. It stands in no cell of the world's grid.
//
// The record in maps and saves ("MapEvent"): "x", "y", a "Guard" child while a guard
// stands, "Caption", "RewardMessage", "AttackMessage", "RFailMessage", "PlayerMask",
// the "Rewards" and "Reqs" children, and "Flags".
#pragma once

#include <cstdint>
#include <memory>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "objects/MapObject.h"
#include "objects/RewardGiver.h"
#include "world/ArmyOwner.h"
#include "world/Rewards.h"

class iHero;

class iMapEvent : public iBaseMapObject, public iArmyOwner, public RewardGiver {
public:
    IMPLEMENT_TYPE_AWARE(iMapEvent)

    // Flag bits: human players trigger it, computer players trigger it, it stays after
    // firing. The other bits mean nothing but are kept.
    static constexpr uint8_t kHumanFlag = 1;
    static constexpr uint8_t kComputerFlag = 2;
    static constexpr uint8_t kReusableFlag = 4;

    // The firing's steps.
    enum Step : int32_t {
        STEP_NONE = 0,
        STEP_BATTLE = 1,
        STEP_REWARDS = 2,
        STEP_FINALIZE = 3,
    };

    // No guards, rewards or requirements, meant for nobody, flags 0.
    explicit iMapEvent(const iPoint& pos);
    ~iMapEvent() override;

    // ---- The record.
    // The event of a "MapEvent" element's attributes; its children follow through
    // LoadFromXML. The caller adds it to the world.
    static std::unique_ptr<iMapEvent> createFromXML(const Attributes& attributes, bool newGame);
    // "Guard...", "Rewards..." and "Reqs..." elements; others are ignored.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

    // Bit n: the player with PLAYER_ID n may trigger the event.
    uint32_t PlayerMask() const { return m_playerMask; }
    void SetPlayerMask(uint32_t mask) { m_playerMask = mask; }
    uint8_t Flags() const { return m_flags; }
    void SetFlags(uint8_t flags) { m_flags = flags; }
    iRewardsCtr& Rewards() { return m_rewards; }
    const iRewardsCtr& Rewards() const { return m_rewards; }
    iReqsCtr& Reqs() { return m_reqs; }
    const iReqsCtr& Reqs() const { return m_reqs; }
    // Map text markers: a message that is not empty means the map holds a text of its
    // kind for the event. The caption is only kept.
    const iWideString& Caption() const { return m_caption; }
    const iWideString& RewardMessage() const { return m_rewardMsg; }
    const iWideString& FailMessage() const { return m_failMsg; }
    const iWideString& AttackMessage() const { return m_attackMsg; }
    void SetMessages(const iWideString& caption, const iWideString& reward, const iWideString& fail,
                     const iWideString& attack);
    int32_t FiringStep() const { return m_step; }

    // True for PID 0 .. 31 whose bit is set; false for any other id.
    bool IsMeantFor(PLAYER_ID player) const;
    bool IsTriggeredBy(PLAYER_TYPE type) const;
    bool IsReusable() const { return (m_flags & kReusableFlag) != 0; }
    bool CanBeEmpty() const override { return true; }

    // ---- The firing.
    // interactive: the hero's player is human; firstTouch: false for the firing that
    // follows a battle won against the guards. An event that is not reusable may be
    // gone when this returns.
    void Activate(iHero* hero, bool interactive, bool firstTouch);
    void Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) override;

private:
    void StepBattle(iHero* hero);
    void StepRewards(iHero* hero, bool interactive, bool firstTouch);
    void StepFinalize(iHero* hero, bool interactive, bool firstTouch);

    iRewardsCtr m_rewards;
    iReqsCtr m_reqs;
    uint32_t m_playerMask = 0;
    iWideString m_caption;
    iWideString m_rewardMsg;
    iWideString m_failMsg;
    iWideString m_attackMsg;
    uint8_t m_flags = 0;
    int32_t m_step = STEP_NONE;
};
