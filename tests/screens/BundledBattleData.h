// What a battle drawn from the bundled game stands on: the bundled data and the
// generated art on the resource path, the Russian texts, the creatures, spells, map
// atlases and sprites, the creature animations, the battle-field obstacles, the battle,
// interface and spell-book sheets, and the spells made.
#pragma once

#include <gtest/gtest.h>

#include "catalogue/CombatObstaclesReader.h"
#include "catalogue/CreaturesReader.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellsReader.h"
#include "catalogue/SpritesReader.h"
#include "core/TextMgr.h"
#include "platform/FileUtils.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/MapAtlases.h"
#include "resources/UnitCache.h"
#include "support/TempDir.h"

namespace testing_support {

// Call under ASSERT_NO_FATAL_FAILURE: a part that does not load fails the test.
inline void LoadBundledBattleData() {
    platform::FileUtils& files = platform::FileUtils::Instance();
    files.SetResourceRoot(VD_BUNDLED_DATA_DIR);
    files.AddResourceRoot(VD_GENERATED_DIR);
    gTextMgr.Reset();
    ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", BundledPath("lng/russian.txt").c_str(), true, false));
    ASSERT_TRUE(xmlCreaturesLoadFromFile(L"xml/creatures.xml"));
    ASSERT_TRUE(xmlSpellsLoadFromFile(L"xml/spells.xml"));
    ASSERT_EQ(LoadMapAtlases(), 0);
    ASSERT_TRUE(xmlSpritesLoadFromFile(L"xml/spriteset.xml"));
    UnitCache::Reset();
    UnitCache::init();
    ASSERT_TRUE(xmlCombatObstaclesLoadFromFile(L"xml/combat_obstacles.xml"));
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::Instance();
    for (const char* sheet : {"sprites/battle.plist", "sprites/ipad.plist", "spellbook.plist"})
        ASSERT_TRUE(frames.AddSpriteFramesWithFile(sheet)) << sheet;
    ItemMgr().SpellMgr().InitSpells();
}

}  // namespace testing_support
