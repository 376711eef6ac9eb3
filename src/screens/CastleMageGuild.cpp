// The castle screen's mage guild: the spells each built guild level offers, one
// unrolled scroll a spell, a rolled empty scroll for every other slot of the level.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "battle/Spell.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "game/DialogManager.h"
#include "objects/Castle.h"
#include "objects/CtlCnstKinds.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/SpriteFrameMgr.h"
#include "screens/CastleScreenUI.h"

namespace {

engine::SpriteFrame* Frame(const char* name) {
    return engine::SpriteFrameCache::Instance().SpriteFrameByName(name);
}

// Stores the spell as the item's user data along with both frames. onSpellScroll reads that
// pointer back as an iBaseSpell*, so nothing of another type may be stored here; the null passed
// for an empty slot makes its scroll do nothing when pressed.
void ShowScroll(engine::MenuItemImage* scroll, bool unrolled, iBaseSpell* spell) {
    if (!scroll) return;
    scroll->SetNormalSpriteFrame(Frame(unrolled ? "spellbook/spscroll_unrolled.png" : "spellbook/spscroll_rolled.png"));
    scroll->SetSelectedSpriteFrame(
        Frame(unrolled ? "spellbook/spscroll_unrolled-press.png" : "spellbook/spscroll_rolled_press.png"));
    scroll->SetUserData(spell);
}

}  // namespace

std::vector<uint16_t> CastleScreenUIController::GuildSpellsShown(const std::vector<uint16_t>& offered, int level) {
    // Level 1 has 5 slots and level 5 has 1. The clamp keeps a higher level from giving a negative
    // count: level 7 gives -1, hence 0 slots. With level 4 and three spells offered, min(2, 3)
    // keeps the first two.
    const auto slots = static_cast<size_t>(std::clamp(6 - level, 0, kGuildLevels));
    // A list longer than the level's slots shows what fits.
    return std::vector<uint16_t>(offered.begin(),
                                 offered.begin() + static_cast<std::ptrdiff_t>(std::min(slots, offered.size())));
}

void CastleScreenUIController::updateSpells() {
    for (int level = 1; level <= kGuildLevels; ++level) {
        const int slots = 6 - level;
        // Relies on the guild levels' constants being consecutive: level 3 asks for
        // CTLCNST_COMMON_MGUILD1 + 2. A null or non-guild construction fails the cast and, like an
        // unbuilt one, leaves the list empty, so the level's slots are still walked and reset.
        const iCtlCnst* cnst = m_castle->Cnsts().GetCnst(static_cast<CTL_CONSTR>(CTLCNST_COMMON_MGUILD1 + level - 1));
        const auto* guild = dynamic_cast<const iMGuildCtlCnst*>(cnst);
        const std::vector<uint16_t> spells =
            guild && guild->IsBuilt() ? GuildSpellsShown(guild->Spells(), level) : std::vector<uint16_t>();
        for (int slot = 1; slot <= slots; ++slot) {
            engine::LabelBMFont* label = SpellLabel(level, slot);
            engine::Sprite* icon = SpellIcon(level, slot);
            iBaseSpell* spell = static_cast<size_t>(slot) <= spells.size()
                                    ? ItemMgr().SpellMgr().Spell(spells[static_cast<size_t>(slot - 1)])
                                    : nullptr;
            // A slot past the end of the list and an id that yields no spell are treated alike.
            // The slot is cleared rather than skipped, as an earlier call may have filled the same
            // nodes.
            if (!spell) {
                if (label) label->SetString(std::wstring_view());
                if (icon) icon->SetVisible(false);
                ShowScroll(Scroll(level, slot), false, nullptr);
                continue;
            }
            if (label) label->SetString(spell->Name().View());
            if (icon) {
                if (engine::SpriteFrame* frame = gSpriteFrameMgr.getSpellIcon(spell->Id(), SpriteFrameMgr::SIT_LARGE))
                    icon->SetSpriteFrame(frame);
                icon->SetVisible(true);
            }
            ShowScroll(Scroll(level, slot), true, spell);
        }
    }
}

void CastleScreenUIController::onSpellScroll(engine::Object* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    auto* spell = item ? static_cast<iBaseSpell*>(item->GetUserData()) : nullptr;
    if (!spell) return;
    gDialogMgr.DoModal(std::make_unique<DialogController_Glyph>(
        SpriteFrameMgr::SpellIconName(spell->Id(), SpriteFrameMgr::SIT_LARGE), spell->Name(), spell->Desc(MSL_NONE),
        iWideString(), iPoint(0, 0), -1.0f));
}
