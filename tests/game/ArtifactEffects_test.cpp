/*
 * Checks that the ultimate artifact's description names the type of the hero it is given and falls
 * back to a plain sentence when there is no hero or the hero has no type record. The wording comes
 * from a fixture loaded into the global text manager, which is cleared again at the end along with
 * the in-memory store.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/Hero.h"
#include "mgr/ArtifactMgr.h"
#include "mgr/HeroProtos.h"
#include "mgr/Settings.h"
#include "mgr/TextMgr.h"
#include "platform/KeyValueStore.h"
#include "support/TempDir.h"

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
    // This hero object exists but has no type record, so testing the hero pointer alone would not
    // be enough.
    const iHero nobody(nullptr, 0, false);

    EXPECT_EQ(ultimate->Desc(&warlock), L"Ultimate of a warlock.");
    EXPECT_EQ(ultimate->Desc(static_cast<const iHero*>(nullptr)), L"The ultimate artifact.");
    EXPECT_EQ(ultimate->Desc(&nobody), L"The ultimate artifact.");

    gTextMgr.Reset();
    platform::KeyValueStore::SetInstance(nullptr);
}

}  // namespace
