// The castle screen's marketplace: the owner trades one mineral for another at the
// rates its markets give.
#include "screens/CastleMarket.h"

#include <algorithm>
#include <vector>

#include "core/MineralSet.h"
#include "resources/SpriteFrameMgr.h"
#include "screens/CastleScreenUI.h"
#include "world/Player.h"

MineralRate MineralExchRate(int from, int to, int32_t marketIdx) {
    if (from < 0 || from >= MINERAL_COUNT || to < 0 || to >= MINERAL_COUNT) return MineralRate{};
    const int32_t idx = std::clamp(marketIdx, 0, 9);
    // Weighs the offered mineral's worth, scaled by the market index, against 20 times the wanted
    // one's. At index 0 ore for gold is 250 against 20, so 1 gives 12 (12.5 rounded down); gold
    // for ore is 1 against 5000, so 5000 give 1.
    const int32_t a = (idx + 1) * MINERAL_EXCH_RATE[from];
    const int32_t b = 20 * MINERAL_EXCH_RATE[to];
    if (a > b) return MineralRate{1, a / b};
    // Rounds up, so a fraction counts against the trader here too: ore for mercury at index 2 is
    // 750 against 10000, or 13.33, and costs 14.
    if (a < b) return MineralRate{(b + a - 1) / a, 1};
    return MineralRate{};
}

iWideString MineralRateText(const MineralRate& rate) {
    return iFormat(L"%d / %d", rate.give, rate.get);
}

namespace {

void SetNumber(engine::LabelBMFont* label, int32_t value) {
    if (label) label->SetString(iFormat(L"%d", value).View());
}

void Show(engine::Node* node, bool shown) {
    if (node) node->SetVisible(shown);
}

}  // namespace

// The left bar shows what the owner can offer; the right one starts from an empty set and gets its
// rate texts last. The hint stands in for the trade controls until both sides have a choice.
void CastleScreenUIController::FillMarket() {
    iPlayer* owner = Owner();
    if (m_marketLeft && owner) m_marketLeft->updateResources(owner->Minerals(), true);
    if (m_marketRight) m_marketRight->updateResources(iMineralSet(), true);
    Show(m_marketControl.Get(), false);
    Show(m_marketLbl.Get(), true);
    if (m_marketLeft) m_marketLeft->SetDelegate(this);
    if (m_marketRight) m_marketRight->SetDelegate(this);
    updateMarketRates();
}

// Sets from and to even when it returns false, with -1 for a side without a choice, but then
// leaves give and get as the caller set them. The same mineral on both sides still returns true,
// so a caller that trades must compare the two itself.
bool CastleScreenUIController::CurrentRate(int& from, int& to, int32_t& give, int32_t& get) const {
    iPlayer* owner = Owner();
    from = m_marketLeft ? m_marketLeft->Selected() : -1;
    to = m_marketRight ? m_marketRight->Selected() : -1;
    if (from < 0 || to < 0 || !owner) return false;
    const MineralRate rate = MineralExchRate(from, to, owner->GetMarketIdx());
    give = rate.give;
    get = rate.get;
    return true;
}

void CastleScreenUIController::updateMarketRates() {
    if (!m_marketRight) return;
    const int from = m_marketLeft ? m_marketLeft->Selected() : -1;
    const int32_t idx = Owner() ? Owner()->GetMarketIdx() : 0;
    std::vector<iWideString> texts;
    for (int mineral = 0; mineral < MINERAL_COUNT; ++mineral)
        texts.push_back(from < 0 || mineral == from ? iWideString(L"-")
                                                    : MineralRateText(MineralExchRate(from, mineral, idx)));
    m_marketRight->updateText(texts);
}

void CastleScreenUIController::updateMarketLabels() {
    int from = -1, to = -1;
    int32_t give = 1, get = 1;
    if (!CurrentRate(from, to, give, get)) return;
    // The amount counts the mineral bought or, when gold is bought, the mineral offered. At index
    // 0, 2 ore cost 2 * 5000 / 1 = 10000 gold, and 3 ore bring 3 * 12 / 1 = 36. For two different
    // minerals the divisor is 1 in both branches, so nothing is lost to rounding.
    if (to != MINERAL_GOLD) {
        SetNumber(m_marketRightLbl.Get(), m_marketAmount);
        SetNumber(m_marketLeftLbl.Get(), m_marketAmount * give / get);
    } else {
        SetNumber(m_marketLeftLbl.Get(), m_marketAmount);
        SetNumber(m_marketRightLbl.Get(), m_marketAmount * get / give);
    }
}

// Both bars report here and both are read again through CurrentRate, so the arguments are not
// needed. The amount restarts at 0, since a count kept from another pair could exceed the new
// maximum.
void CastleScreenUIController::onResourceSelected(ResourcesUILayer* bar, int mineral) {
    (void)bar;
    (void)mineral;
    int from = -1, to = -1;
    int32_t give = 1, get = 1;
    if (!CurrentRate(from, to, give, get)) {
        Show(m_marketControl.Get(), false);
        Show(m_marketLbl.Get(), true);
        updateMarketRates();
        m_marketAmount = 0;
        m_marketMax = 0;
        return;
    }
    Show(m_marketControl.Get(), from != to);
    Show(m_marketLbl.Get(), from == to);
    updateMarketRates();
    m_marketAmount = 0;
    if (from == to) {
        m_marketMax = 0;
        return;
    }
    if (m_marketLeftRes)
        if (engine::SpriteFrame* frame = gSpriteFrameMgr.getMineral(static_cast<MINERAL_TYPE>(from), true))
            m_marketLeftRes->SetSpriteFrame(frame);
    if (m_marketRightRes)
        if (engine::SpriteFrame* frame = gSpriteFrameMgr.getMineral(static_cast<MINERAL_TYPE>(to), true))
            m_marketRightRes->SetSpriteFrame(frame);
    // Owner() cannot be null here, as CurrentRate returned true. With 12000 gold and ore at 5000,
    // the maximum becomes 12000 * 1 / 5000 = 2.
    const int32_t owned = Owner()->Minerals()[from];
    const bool buysGold = to == MINERAL_GOLD;
    // Gold is counted in what is offered, everything else in what is bought.
    m_marketMax = buysGold ? owned : owned * get / give;
    Show(m_marketArrows[0][0].Get(), buysGold);
    Show(m_marketArrows[0][1].Get(), buysGold);
    Show(m_marketArrows[1][0].Get(), !buysGold);
    Show(m_marketArrows[1][1].Get(), !buysGold);
    updateMarketLabels();
}

void CastleScreenUIController::onMarketUp(engine::Object* sender) {
    (void)sender;
    m_marketAmount = std::min(m_marketMax, m_marketAmount + 1);
    updateMarketLabels();
}

void CastleScreenUIController::onMarketDown(engine::Object* sender) {
    (void)sender;
    m_marketAmount = std::max(0, m_marketAmount - 1);
    updateMarketLabels();
}

void CastleScreenUIController::onMarketMax(engine::Object* sender) {
    (void)sender;
    m_marketAmount = m_marketMax;
    updateMarketLabels();
}

void CastleScreenUIController::onMarketChange(engine::Object* sender) {
    (void)sender;
    int from = -1, to = -1;
    int32_t give = 1, get = 1;
    if (!CurrentRate(from, to, give, get) || from == to) return;
    iPlayer* owner = Owner();
    // Repeats the sums of updateMarketLabels so that what changes hands is what the labels show; a
    // change to one must be made in the other.
    if (to != MINERAL_GOLD) {
        owner->AddMineral(static_cast<MINERAL_TYPE>(from), -(m_marketAmount * give / get), false);
        owner->AddMineral(static_cast<MINERAL_TYPE>(to), m_marketAmount, false);
    } else {
        owner->AddMineral(static_cast<MINERAL_TYPE>(from), -m_marketAmount, false);
        owner->AddMineral(MINERAL_GOLD, m_marketAmount * get / give, false);
    }
    if (m_marketLeft) {
        m_marketLeft->updateResources(owner->Minerals(), true);
        m_marketLeft->UnselectAll();
    }
    if (m_marketRight) m_marketRight->UnselectAll();
    if (m_playerResources) m_playerResources->updateResources(owner->Minerals(), true);
    updateMarketRates();
    Show(m_marketControl.Get(), false);
    Show(m_marketLbl.Get(), true);
}
