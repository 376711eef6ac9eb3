/*
 * Holds the steps that visits to different map objects share: marks per player, tests of a guard,
 * handing out pending rewards and the common parts of the record. The intro and done marks lie
 * together in one 16-bit mask, which is saved as a single number. Rewards are finished one at a
 * time, with callbacks carrying the visit on to the next. Reading and writing mirror each other,
 * and values at their default are left out of the record.
 */
#include "objects/CnstVisitTerms.h"

#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/XmlBuilder.h"
#include "game/Callback.h"
#include "objects/RewardGiver.h"
#include "world/Army.h"
#include "world/Hero.h"

namespace {

// Bit p of the mask for players 0 .. 7, the done mark eight bits above; 0 for any
// other id, which would shift out of the mask.
uint16_t MarkBit(PLAYER_ID player, int shift) {
    if (player < 0 || player >= 8) return 0;
    // For player 2 a shift of 0 gives 4 and a shift of 8 gives 1024.
    return static_cast<uint16_t>(1u << (player + shift));
}

}  // namespace

bool iCnstVisitTerms::IntroMark(PLAYER_ID player) const {
    return (m_seenIntro & MarkBit(player, 0)) != 0;
}

void iCnstVisitTerms::SetIntroMark(PLAYER_ID player) {
    // A player outside the mask yields 0 here, so the assignment changes nothing.
    m_seenIntro |= MarkBit(player, 0);
}

bool iCnstVisitTerms::DoneMark(PLAYER_ID player) const {
    return (m_seenIntro & MarkBit(player, 8)) != 0;
}

void iCnstVisitTerms::SetDoneMark(PLAYER_ID player) {
    m_seenIntro |= MarkBit(player, 8);
}

// A type or a count alone is enough here, while GuardStands needs a valid creature and a count
// above zero. A slot with a known creature and a count of 0 is therefore present but does not
// stand.
bool iCnstVisitTerms::GuardPresent(const iArmy& guard) {
    for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot)
        if (guard[slot].Type() != CREAT_UNKNOWN || guard[slot].Count() != 0) return true;
    return false;
}

bool iCnstVisitTerms::GuardStands(const iArmy& guard) {
    for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot)
        if (guard[slot].IsValid() && guard[slot].Count() > 0) return true;
    return false;
}

// The messages, the behaviours and the visit marks are kept, so the object still knows who has
// been there.
void iCnstVisitTerms::ClearTerms() {
    m_reqs.RemoveAll();
    m_okRewards.RemoveAll();
    m_permFailRewards.RemoveAll();
}

bool iCnstVisitTerms::FinalizeNextReward(RewardGiver& giver, iHero* hero, bool interactive, bool carried) {
    if (giver.PendingRewards().IsEmpty() || !hero) return false;
    // The item is copied, because completing the reward removes it from the giver's list.
    const iRewardItem item = giver.PendingRewards()[0];
    // The two callbacks are chained, the one for the finalizing dialog first and the one for the
    // visit after it. One item is handled per call, and the others wait for the visit to be
    // entered again.
    hero->FinalizeReward(
        item, gCallbackMgr.CallbackSequence(gCallbackMgr.RewardFinalizeDlgCallback(&giver, hero, interactive, carried),
                                            gCallbackMgr.RewardDlgCallback(&giver, hero, interactive, carried)));
    return true;
}

// ---- Record parts ----------------------------------------------------------------------------

bool iCnstVisitTerms::LoadTerms(const iWideString& path, const Attributes& attributes, bool flag) {
    iWideString rest;
    // BeginsWith leaves the remainder of the path in rest, which the list then reads as a path of
    // its own.
    if (path.BeginsWith(L"Reqs", rest)) {
        m_reqs.LoadFromXML(rest, attributes, flag);
    } else if (path.BeginsWith(L"OKRewards", rest)) {
        m_okRewards.LoadFromXML(rest, attributes, flag);
    } else if (path.BeginsWith(L"PermFailRewards", rest)) {
        m_permFailRewards.LoadFromXML(rest, attributes, flag);
    } else {
        return false;
    }
    return true;
}

void iCnstVisitTerms::WriteTermLists(XmlBuilder& builder) const {
    // Emptiness is passed in as a value, since the lambda sees the lists only as XMLSavable and
    // they are of different types.
    auto write = [&builder](const wchar_t* name, const XMLSavable& list, bool empty) {
        if (empty) return;
        builder.StartElement(name);
        list.WriteToXML(builder);
        builder.EndElement();
    };
    write(L"Reqs", m_reqs, m_reqs.IsEmpty());
    write(L"OKRewards", m_okRewards, m_okRewards.IsEmpty());
    write(L"PermFailRewards", m_permFailRewards, m_permFailRewards.IsEmpty());
}

void iCnstVisitTerms::ReadBehaviours(const Attributes& attributes, const char* what, const iPoint& pos) {
    auto read = [&](const wchar_t* name, int32_t& behaviour) {
        // A missing attribute leaves the member as it was, whereas an unknown value sets it back
        // to USUAL.
        if (!attributes.Has(name)) return;
        const int value = ENUM_VALUE(CNST_REW_BEH_ID, attributes[name], "vd");
        if (value >= 0 && value < CRB_COUNT) {
            behaviour = value;
            return;
        }
        LOG_WARN("vd", "%s at (%d,%d): %s %d names no behaviour, USUAL kept", what, pos.x, pos.y, iWideString(name),
                 value);
        behaviour = CRB_USUAL;
    };
    read(L"OkRewBehaviour", m_okRewBeh);
    read(L"PermFailRewBehaviour", m_permFailRewBeh);
}

void iCnstVisitTerms::WriteBehaviours(XmlBuilder& builder) const {
    // The upper bound protects the name table. A value of 0 is not written, and on reading the
    // absent attribute leaves the default standing.
    if (m_okRewBeh > 0 && m_okRewBeh < CRB_COUNT) builder.AddAttribute(L"OkRewBehaviour", CNST_REW_BEH_ID[m_okRewBeh]);
    if (m_permFailRewBeh > 0 && m_permFailRewBeh < CRB_COUNT)
        builder.AddAttribute(L"PermFailRewBehaviour", CNST_REW_BEH_ID[m_permFailRewBeh]);
}

void iCnstVisitTerms::ReadVisitMarks(const Attributes& attributes, uint16_t& seenIntro, bool& disabled) {
    // One number carries both halves of the mask: the intro marks of players 0 and 1 and the done
    // mark of player 0 make 1 + 2 + 256 = 259.
    if (attributes.Has(L"SeenIntro")) seenIntro = static_cast<uint16_t>(attributes[L"SeenIntro"].GetUInt(10));
    if (attributes.Has(L"Disabled")) disabled = attributes[L"Disabled"].GetUInt(10) != 0;
}

void iCnstVisitTerms::WriteVisitMarks(XmlBuilder& builder, uint16_t seenIntro, bool disabled) {
    if (seenIntro != 0) builder.AddAttribute(L"SeenIntro", sh_uint(seenIntro));
    if (disabled) builder.AddAttribute(L"Disabled", L"1");
}
