/*
 * Provides the views for two dialogs: a list of rewards under a text, and a chest that offers gold
 * or experience. For the list, each reward is first turned into a picture and a text, then a fresh
 * row is loaded from a layout, filled and placed in a grid that scrolls with the text. Loading a
 * row assigns its nodes through the view's own member hook, so the view holds them briefly before
 * they move into the row. The chest view writes its amounts into labels and stores the answer in
 * its model before finishing. The function at the end ties each view to its controller.
 */
#include "ui/RewardDialogs.h"

#include <algorithm>
#include <cmath>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/ItemMgr.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/WideString.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"
#include "ui/ArtCellUI.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"

namespace {

// The picture and the text of one reward, and how far the picture moves from its place.
struct RowLook {
    // Null when there is no picture to show; the row then hides its sprite.
    engine::SpriteFrame* frame = nullptr;
    iWideString text;
    engine::Point offset{0, 0};
    // Set for creature groups, whose sprite gets its own scale and anchor in AddRows.
    bool creature = false;
};

// Bounds the value used to pick a morale or luck icon. The text keeps the real number, so a bonus
// of 5 shows the icon for 3 beside "+5".
int Limit3(int32_t value) {
    return std::clamp(value, -3, 3);
}

// In general the first parameter says which mineral, skill, artifact, spell or creature is meant
// and the second how much. Kinds with nothing to choose, such as experience or luck, read only the
// second. A look left at its defaults gives an empty row.
RowLook LookOf(const iRewardItem& reward) {
    RowLook look;
    const int32_t p1 = reward.m_fParam;
    const int32_t p2 = reward.m_sParam;
    switch (reward.m_type) {
        case RIT_MINERAL:
            look.frame = gSpriteFrameMgr.getMineral(static_cast<MINERAL_TYPE>(p1), true);
            look.text = iFormat(L"%d", p2);
            break;
        case RIT_EXPERIENCE:
            look.frame = gSpriteFrameMgr.getExpIcon();
            look.text = iFormat(L"%d", p2);
            break;
        case RIT_MANAPTS:
            look.frame = gSpriteFrameMgr.getManaIcon();
            look.text = iFormat(L"%d", p2);
            break;
        case RIT_TRAVELPTS:
            look.frame = gSpriteFrameMgr.getTravelPtsIcon();
            look.text = iFormat(L"%d", p2);
            break;
        case RIT_MORALE:
            look.frame = gSpriteFrameMgr.getMoraleIcon(Limit3(p2), false);
            look.text = iFormat(L"%+2d", p2);
            break;
        case RIT_LUCK:
            look.frame = gSpriteFrameMgr.getLuckIcon(Limit3(p2), false);
            look.text = iFormat(L"%+2d", p2);
            break;
        case RIT_FURTSKILL:
            look.frame = gSpriteFrameMgr.getFurtSkillIcon(static_cast<FURTHER_SKILLS>(p1));
            look.text = iFormat(L"%+2d", p2);
            break;
        case RIT_ARTIFACT: {
            const iArtT* art = ItemMgr().ArtifactMgr()[static_cast<uint16_t>(p1)];
            if (!art) {
                LOG_WARN("vd", "a reward names the unknown artifact %d: its row shows no picture", p1);
                break;
            }
            look.frame = ArtCellUILayer::ArtifactPicture(static_cast<uint16_t>(p1));
            // Only the sign of the second parameter counts here: a negative one puts "-1 " before
            // the name, any other shows the name alone.
            look.text = (p2 < 0 ? iWideString(L"-1 ") : iWideString()) + art->Name();
            break;
        }
        case RIT_MAGICSPELL: {
            look.frame = gSpriteFrameMgr.getSpellIcon(static_cast<MAGIC_SPELL>(p1), SpriteFrameMgr::SIT_LARGE);
            const iBaseSpell* spell = ItemMgr().SpellMgr().Spell(p1);
            // An unknown spell keeps its icon request but gets no text.
            if (spell) look.text = spell->Name();
            break;
        }
        case RIT_CREATGROUP: {
            const UnitCache* cache = UnitCache::cache();
            const auto creature = static_cast<CREATURE_TYPE>(p1);
            if (cache) look.frame = cache->getSpriteFrame(creature, CFT_STAY, gDeviceMgr.MaxScale(), 0);
            // The same creature, frame type and scale as for the picture, but as a sprite id,
            // which the anchor lookup needs. Without one the offset stays 0.
            const int32_t sprite = cache ? cache->getSpriteId(creature, CFT_STAY, gDeviceMgr.MaxScale(), 0) : -1;
            if (sprite >= 0)
                look.offset = gSpriteMgr.getAnchor(static_cast<uint32_t>(sprite), iSpriteMgr::FOR_INTERFACE);
            look.text = iFormat(L"%d", p2);
            look.creature = true;
            break;
        }
        case RIT_SECSKILL:
            look.frame = gSpriteFrameMgr.getSecSkillIcon(static_cast<SECONDARY_SKILLS>(p1));
            look.text = iFormat(L"%+1d", p2);
            break;
        default:
            // A kind the dialog does not know: an empty row, so the others keep their places.
            break;
    }
    return look;
}

}  // namespace

DialogView_Rewards::DialogView_Rewards(DialogController_Rewards& model)
    : DialogView_Text(model, model.Title(), model.Text()), m_rewards(model.Rewards()) {}

bool DialogView_Rewards::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // The first two names come from the row layout and land in members that LoadRow empties again;
    // other names go to the base view.
    return BindLayoutMember(name, node, "lbl", m_rowLabel, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "sprite", m_rowSprite, VD_LAYOUT_PLACE) ||
           DialogView_Text::onAssignLayoutMember(name, node);
}

void DialogView_Rewards::ClearMembers() {
    DialogView_Text::ClearMembers();
    m_rows.clear();
    m_rowLabel.Reset();
    m_rowSprite.Reset();
}

void DialogView_Rewards::Fill() {
    DialogView_Text::Fill();
    // AddRows uses the scroll view and the text label without checking them, so both must exist.
    if (Content() && TextLabel()) AddRows();
}

// Loading calls onAssignLayoutMember on this view, which fills m_rowLabel and m_rowSprite. They
// are cleared beforehand so that a row lacking one of them does not inherit the previous row's,
// and afterwards so that the view keeps no hold on them outside the row.
DialogView_Rewards::Row DialogView_Rewards::LoadRow() {
    m_rowLabel.Reset();
    m_rowSprite.Reset();
    Row row;
    row.node = LoadNodeFromLayout(constructLayoutName(iWideString(kRowLayout), false, false, false), this);
    row.label = m_rowLabel;
    row.sprite = m_rowSprite;
    m_rowLabel.Reset();
    m_rowSprite.Reset();
    return row;
}

void DialogView_Rewards::AddRows() {
    engine::ScrollView* content = Content();
    engine::LabelBMFont* text = TextLabel();
    const size_t count = m_rewards.Count();
    if (count == 0) return;
    // Loaded only to measure a row and to find out early that the layout is missing; it is never
    // added to the container.
    const Row probe = LoadRow();
    if (!probe.node) {
        LOG_ERROR("vd", "the reward row's layout %s is missing: the rewards show no rows", kRowLayout);
        return;
    }
    const float w = probe.node->GetContentSize().width;
    const float h = probe.node->GetContentSize().height;
    const float width = content->GetViewSize().width;
    // As many rows side by side as fit, but no more than there are rewards and at least one. A
    // view 500 wide with rows 120 wide gives 4 columns, or 3 for three rewards.
    const int columns =
        std::max(1, std::min(static_cast<int>(count), w > 0 ? static_cast<int>(std::floor(width / w)) : 1));
    int shown = 0;
    for (const iRewardItem& reward : m_rewards)
        if (reward.m_type != RIT_TELEPORT) ++shown;
    // Rounds up, so that 7 rewards in 3 columns take (7 + 2) / 3 = 3 lines.
    const int lines = (shown + columns - 1) / columns;

    // The layout scrolls the text label itself; the rows scroll with it under it, so
    // both go into one container tall enough for the text and every line.
    engine::RefPtr<engine::Node> container(content->GetContainer());
    const float textHeight = text->GetContentSize().height;
    // The extra 1.5 rows match the placing below, where the first row's centre lies two row
    // heights under the text. With a text 100 high and two lines of 40 the height is 240, the
    // centres fall at 60 and 20, and the last row ends exactly at 0.
    const float height = shown > 0 ? textHeight + (static_cast<float>(lines) + 1.5f) * h : textHeight;
    if (container.Get() == text) {
        // The label is the old container, and both SetContainer and the reassignment of container
        // drop references to it. This one keeps it alive until the new container has it as a
        // child.
        engine::RefPtr<engine::LabelBMFont> held(text);
        container = engine::Node::Create();
        container->SetContentSize(engine::Size{width, height});
        content->SetContainer(container.Get());
        // Anchored at its top left corner and placed at the container's top, the text has its
        // upper edge at its y, which the calculation of the first row relies on.
        text->SetIgnoreAnchorPointForPosition(false);
        text->SetAnchorPoint(engine::Point{0, 1});
        text->SetPosition(engine::Point{0, height});
        container->AddChild(text);
    } else {
        // A container of its own only grows, so whatever else the layout put in it keeps its room.
        container->SetContentSize(engine::Size{width, std::max(height, container->GetContentSize().height)});
    }
    // Set after the container has its final size, since the minimum offset depends on it.
    content->SetContentOffset(engine::Point{0, content->MinContainerOffset().y});

    float y = text->GetPosition().y - textHeight - h;
    int column = 0;
    bool first = true;
    for (const iRewardItem& reward : m_rewards) {
        const float x = getXPos(width * 0.5f, w, column, columns);
        Row row = LoadRow();
        if (!row.node) continue;
        // A teleport has nothing to show and takes no place.
        if (reward.m_type == RIT_TELEPORT) continue;
        // The row's position means its centre, as the height worked out above assumes.
        row.node->SetIgnoreAnchorPointForPosition(false);
        row.node->SetAnchorPoint(engine::Point{0.5f, 0.5f});
        const RowLook look = LookOf(reward);
        if (row.sprite) {
            if (look.frame) {
                row.sprite->SetSpriteFrame(look.frame);
                const engine::Point place = row.sprite->GetPosition();
                // The offset is added to the layout's place. Each row is newly loaded, so offsets
                // cannot add up from one reward to the next.
                row.sprite->SetPosition(engine::Point{place.x + look.offset.x, place.y + look.offset.y});
                if (look.creature) {
                    if (!gDeviceMgr.IsRetina()) row.sprite->SetScale(1.0f);
                    row.sprite->SetAnchorPoint(engine::Point{0, 0});
                }
            } else {
                // Otherwise the row would keep whatever picture the layout gave the sprite.
                row.sprite->SetVisible(false);
            }
        }
        if (row.label) row.label->SetString(look.text.View());
        container->AddChild(row.node.Get());
        // One more row height, taken once, sets the first line apart from the text.
        if (first) y -= h;
        first = false;
        row.node->SetPosition(engine::Point{x, y});
        m_rows.push_back(row);
        // A full line sends the next reward to the first column one row height lower. Skipped
        // rewards never get here and so leave no gap.
        if (++column == columns) {
            column = 0;
            y -= h;
        }
    }
    // Done last, when the container's size and offset no longer change.
    if (ScrollBar()) ScrollBar()->updateFromScrollview();
}

DialogView_Chest::DialogView_Chest(DialogController_Chest& model)
    : LayoutDialogView(model, kLayout, {"onGold", "onExp"}),
      m_goldAmount(model.Gold()),
      m_expAmount(model.Experience()) {}

bool DialogView_Chest::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "goldlbl", m_gold, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "explbl", m_exp, VD_LAYOUT_PLACE) ||
           LayoutDialogView::onAssignLayoutMember(name, node);
}

engine::MenuHandler DialogView_Chest::Handler(const std::string& name) {
    if (name == "onGold") return engine::MakeMenuHandler(&DialogView_Chest::onGold);
    if (name == "onExp") return engine::MakeMenuHandler(&DialogView_Chest::onExp);
    return nullptr;
}

void DialogView_Chest::ClearMembers() {
    LayoutDialogView::ClearMembers();
    m_gold.Reset();
    m_exp.Reset();
}

void DialogView_Chest::Fill() {
    // A label the layout lacks is passed over, and the other is still filled.
    if (Present(m_gold.Get(), "goldlbl")) m_gold->SetString(iFormat(L"%d", m_goldAmount).View());
    if (Present(m_exp.Get(), "explbl")) m_exp->SetString(iFormat(L"%d", m_expAmount).View());
}

// The result must be in the model before Finish ends the dialog. Without a model nothing happens,
// and the dialog is not finished either.
void DialogView_Chest::Answer(int32_t result) {
    if (!Model()) return;
    Model()->SetResult(result);
    Finish();
}

void AddRewardDialogViews(DialogViews& views) {
    views.AddView<DialogController_Rewards, DialogView_Rewards>();
    views.AddView<DialogController_Chest, DialogView_Chest>();
}
