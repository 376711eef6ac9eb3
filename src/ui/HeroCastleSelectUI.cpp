/*
 * Fills fixed slots of castle and hero buttons from a player's lists and turns taps on them into
 * delegate calls. Layout nodes are first bound to the slot tables by numbered name. After that,
 * update() shows the slots in use and stores the matching castle or hero in each button's user
 * data, which the tap handlers read back. One last-tapped button is shared by castles and heroes,
 * so a tap on one kind makes the next tap on the other a selection again. Setting the player
 * redraws nothing until update() is called.
 */
#include "ui/HeroCastleSelectUI.h"

#include <cstdio>

#include "objects/Castle.h"
#include "platform/engine/MessageBox.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/SpriteFrameMgr.h"
#include "world/Hero.h"
#include "world/Player.h"

// Names count from 1 and the table from 0, so "switcher-castle3" lands in table[2], while
// "switcher-castle10" matches nothing in a table of nine. The pattern must hold exactly one %d. A
// matching name with a node of another type empties the slot and still returns true, because the
// name has been recognised and no other table should be tried.
template <class T, size_t N>
bool BindNumberedMember(const std::string& offered, engine::Node* node, const char* pattern,
                        std::array<engine::RefPtr<T>, N>& table) {
    for (size_t n = 1; n <= N; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, static_cast<int>(n));
        if (offered != name) continue;
        T* typed = dynamic_cast<T*>(node);
        if (!typed) {
            engine::AssertBox("ui/HeroCastleSelectUI", "BindNumberedMember", __LINE__);
            table[n - 1].Reset();
        } else {
            table[n - 1] = engine::RefPtr<T>(typed);
        }
        return true;
    }
    return false;
}

// The user data is cast unchecked, so a button routed here must carry an iHero. Entering leaves
// the remembered button alone, so a third tap enters again.
void HCSelectTaps::onSwitcherHeroSingle(engine::MenuItem* button) {
    if (!button) return;
    auto* hero = static_cast<iHero*>(button->GetUserData());
    if (button == m_lastSelected) {
        if (m_delegate) m_delegate->onHCSelectHeroEntered(hero);
        return;
    }
    if (m_delegate) m_delegate->onHCSelectHeroSelected(hero);
    // Remembered after the delegate call, so an update() run from inside that call does not wipe
    // it and the next tap on this button still enters.
    m_lastSelected = button;
}

void HCSelectTaps::onSwitcherCastleSingle(engine::MenuItem* button) {
    if (!button) return;
    auto* castle = static_cast<iCastle*>(button->GetUserData());
    if (button == m_lastSelected) {
        if (m_delegate) m_delegate->onHCSelectCastleEntered(castle);
        return;
    }
    if (m_delegate) m_delegate->onHCSelectCastleSelected(castle);
    m_lastSelected = button;
}

// Without a player it returns before touching anything, and the strip keeps its last state.
void StaticHeroCastleSelectUILayer::update() {
    if (!m_player) return;
    ForgetLastSelected();
    // Everything is hidden first and only filled slots are shown again: with three castles, slots
    // 3 to 8 stay hidden even if an earlier player used them.
    for (int i = 0; i < kSlots; ++i) {
        if (m_castleButtons[i]) m_castleButtons[i]->SetVisible(false);
        if (m_castleMarks[i]) m_castleMarks[i]->SetVisible(false);
        if (m_heroButtons[i]) m_heroButtons[i]->SetVisible(false);
        if (m_travelBars[i]) m_travelBars[i]->SetVisible(false);
        if (m_manaBars[i]) m_manaBars[i]->SetVisible(false);
    }
    int slot = 0;
    for (const auto& owned : m_player->Castles()) {
        if (slot >= kSlots) break;
        iCastle* castle = owned.get();
        engine::MenuItem* button = m_castleButtons[slot].Get();
        // A slot the layout left out is passed over.
        if (!button) continue;
        button->SetVisible(true);
        if (auto* image = dynamic_cast<engine::MenuItemImage*>(button))
            image->SetNormalSpriteFrame(gSpriteFrameMgr.getCastleIcon(static_cast<CTL_TYPE>(castle->CastleType())));
        button->SetUserData(castle);
        // The mark has three outcomes: the "ok" picture when all is built, the "no" picture when
        // building is impossible today, and hidden when something can still be built today.
        if (engine::Sprite* mark = m_castleMarks[slot].Get()) {
            engine::SpriteFrameCache& frames = engine::SpriteFrameCache::Instance();
            if (castle->IsEverythingBuilt()) {
                mark->SetSpriteFrame(frames.SpriteFrameByName(kEverythingBuilt));
                mark->SetVisible(true);
            } else {
                mark->SetSpriteFrame(frames.SpriteFrameByName(kNothingToday));
                mark->SetVisible(!castle->CanBuildToday());
            }
        }
        ++slot;
    }
    int j = 0;
    for (const auto& owned : m_player->Heroes()) {
        if (j >= kSlots) break;
        iHero* hero = owned.get();
        if (engine::MenuItem* button = m_heroButtons[j].Get()) {
            button->SetVisible(true);
            button->SetUserData(hero);
            if (auto* image = dynamic_cast<engine::MenuItemImage*>(button); image && hero->Proto())
                image->SetNormalSpriteFrame(gSpriteFrameMgr.getHeroIcon(hero->Proto()->Portrait()));
        }
        if (ProgressBarUILayer* bar = m_travelBars[j].Get()) {
            bar->SetVisible(true);
            bar->updateProgressBar(static_cast<float>(hero->Moves()), static_cast<float>(hero->TotalMoves()));
        }
        if (ProgressBarUILayer* bar = m_manaBars[j].Get()) {
            bar->SetVisible(true);
            bar->updateProgressBar(static_cast<float>(hero->ManaPts()), static_cast<float>(hero->MaxManaPts()));
        }
        ++j;
    }
}

void StaticHeroCastleSelectUILayer::onSwitcherCastle(engine::Object* sender) {
    onSwitcherCastleSingle(dynamic_cast<engine::MenuItem*>(sender));
}

void StaticHeroCastleSelectUILayer::onSwitcherHero(engine::Object* sender) {
    onSwitcherHeroSingle(dynamic_cast<engine::MenuItem*>(sender));
}

bool StaticHeroCastleSelectUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // Whole names are compared, so "switcher-castle-status1" falls through the first pattern and
    // reaches the marks.
    return BindNumberedMember(name, node, "switcher-castle%d", m_castleButtons) ||
           BindNumberedMember(name, node, "switcher-castle-status%d", m_castleMarks) ||
           BindNumberedMember(name, node, "switcher-heroes%d", m_heroButtons) ||
           BindNumberedMember(name, node, "switcher-hero-travelpts%d", m_travelBars) ||
           BindNumberedMember(name, node, "switcher-hero-manapts%d", m_manaBars);
}

engine::MenuHandler StaticHeroCastleSelectUILayer::onResolveMenuSelector(const std::string& name) {
    if (name == "onSwitcherCastle") return engine::MakeMenuHandler(&StaticHeroCastleSelectUILayer::onSwitcherCastle);
    if (name == "onSwitcherHero") return engine::MakeMenuHandler(&StaticHeroCastleSelectUILayer::onSwitcherHero);
    return nullptr;
}
