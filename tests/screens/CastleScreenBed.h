// The castle screen's bed: the army widgets' bed (bundled interface, creatures, a
// recording game with a 12 x 12 world and a human red player at the screen, a running
// scene with a modal stack) with the bundled town constructions and their sprite
// names, the spells, the castle screen's presenter row, and red's citadels:
//
//   iCastle* castle = PlaceCastle({5, 5});
//   CastleScreenUIController* screen = Open(*castle);      // switches 15 and 16 as given
//   Tap(screen->TabButton(CSS_MARKET));
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/CastleCnstsReader.h"
#include "catalogue/CastleCnstsSpritesReader.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellsReader.h"
#include "core/DebugMgr.h"
#include "objects/Castle.h"
#include "platform/engine/SpriteFrameCache.h"
#include "screens/CastleScreenUI.h"
#include "support/TempDir.h"
#include "support/WorldFixtures.h"
#include "ui/ArmyTestBed.h"
#include "world/Player.h"

namespace castle_testbed {

using engine::RefPtr;

class CastleScreenTest : public army_testbed::ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        const auto bundled = [](const char* file) { return iWideString(testing_support::BundledPath(file).c_str()); };
        ASSERT_TRUE(xmlCastleCnstsLoadFromFile(bundled("xml/castle_constructions.xml")));
        ASSERT_TRUE(xmlCastleCnstsSpritesLoadFromFile(bundled("xml/castle_constructions_sprites.xml")));
        ASSERT_TRUE(xmlSpellsLoadFromFile(bundled("xml/spells.xml")));
        ItemMgr().SpellMgr().InitSpells();
        ASSERT_TRUE(engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile("spellbook.plist"));
        AddCastleScreenView(views);
        avatar = testing_support::AddTestAvatar(L"castle");
    }
    void TearDown() override {
        gDialogMgr.CloseAll();
        CastleScreenUIController::sm_reqSpacing = 0.0f;
        ArmyUiTest::TearDown();
    }

    // A castle of red's of the type, with every construction its type allows in state 3.
    iCastle* PlaceCastle(const iPoint& pos, CTL_TYPE type = CTLT_CITADEL) {
        const std::wstring id = L"castle" + std::to_wstring(type);
        iCastleT* proto = ItemMgr().getCastleProto(iWideString(id));
        if (!proto) proto = testing_support::AddTestCastleProto(id.c_str(), {{avatar, 0, 0}}, type);
        auto castle = std::make_unique<iCastle>(proto, pos, L"CASTLE_NAME_01", iWideString(), false);
        castle->SetOwner(PID_RED);
        return game.World().AddCastle(std::move(castle), false);
    }
    // The screen opened on the running scene, with the debug switches given.
    CastleScreenUIController* Open(iCastle& castle, CastleScreenState state = CSS_HOME,
                                   const DebugMgr& switches = gDebugMgr) {
        OpenCastleScreen(castle, state, switches);
        return Shown<CastleScreenUIController>();
    }
    void SetMinerals(std::initializer_list<std::pair<MINERAL_TYPE, int32_t>> amounts) {
        red->SetMinerals(testing_support::Minerals(amounts));
    }
    static void Build(iCastle& castle, CTL_CONSTR id) {
        iCtlCnst* cnst = castle.Cnsts().GetCnst(id);
        ASSERT_NE(cnst, nullptr) << "the castle lacks construction " << id;
        cnst->Build();
        castle.UpdateCnsts();
    }

    // A real game's: building is paid for and once a day.
    static inline const DebugMgr kRealGame{{15, false}, {16, false}};
    uint16_t avatar = 0;
};

// Every node below the root (itself included) that is of the kind.
template <class T>
void Collect(engine::Node* node, std::vector<T*>& out) {
    if (auto* typed = dynamic_cast<T*>(node)) out.push_back(typed);
    for (engine::Node* child : node->Children()) Collect(child, out);
}

}  // namespace castle_testbed
