/*
 * Checks which description the ultimate artifact gives for a hero: the text of the hero's type, or
 * the plain text when there is no type to go by. The texts come from a fixture file loaded into
 * the global text manager, which is reset before and after.
 */
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/HeroProtos.h"
#include "core/Settings.h"
#include "core/TextMgr.h"
#include "platform/KeyValueStore.h"
#include "support/TempDir.h"
#include "world/Hero.h"

namespace {

TEST(UltimateArtifactOfAHero, DescribesItselfByTheHerosTypeOrPlainlyWithoutAHero) {
    platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
    gTextMgr.Reset();
    ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", testing_support::FixturePath("protos/texts.txt"), true, false));

    iArtifactMgr mgr;
    mgr.Init();
    const auto* ultimate = static_cast<const iArtT_Ultimate*>(mgr.Ultimate());
    iHeroT warlockProto(0, L"w", L"W", HERO_TYPE_WARLOCK, L"p");
    const iHero warlock(&warlockProto, 0, false);
    // A hero without a prototype has no type, so it must read like no hero.
    const iHero nobody(nullptr, 0, false);

    EXPECT_EQ(ultimate->Desc(&warlock), L"Ultimate of a warlock.");
    EXPECT_EQ(ultimate->Desc(static_cast<const iHero*>(nullptr)), L"The ultimate artifact.");
    EXPECT_EQ(ultimate->Desc(&nobody), L"The ultimate artifact.");

    gTextMgr.Reset();
    platform::KeyValueStore::SetInstance(nullptr);
}

}  // namespace
