// A small world for visitable-construction tests: a recording game with a 12 x 12 map of
// grass, the visits' texts, a human player at the screen (red, hero "knight" at (1, 1))
// and a computer player (blue, hero "robot" at (1, 3)), scripted dialogs, prototypes of
// any kind registered under a string id, and the record helpers: an object read from
// its element and children, and written back as text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue/CnstProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/TextMgr.h"
#include "core/XmlSavable.h"
#include "game/GameState.h"
#include "objects/VisCnst.h"
#include "objects/VisCnstKinds.h"
#include "support/RecordingGame.h"
#include "support/RecordingXmlBuilder.h"
#include "support/ScriptedDialogs.h"
#include "support/SeededRandom.h"
#include "support/TempDir.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/MapTextMgr.h"
#include "world/Player.h"

namespace testing_support {

// One child element of a record, by its path below the object's element.
struct RecordChild {
    const wchar_t* path;
    Attributes attributes;
};

class VisitTest : public ::testing::Test {
protected:
    using Lines = std::vector<std::string>;

    using Child = RecordChild;

    void SetUp() override {
        ResetGameState();
        gTextMgr.Reset();
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", FixturePath("visits/texts.txt"), true, false));
        ASSERT_TRUE(WorldBuilder::Uniform(12, 12, 'g').Build(World()));
        red = AddPlayer(PID_RED, PT_HUMAN);
        blue = AddPlayer(PID_BLUE, PT_COMPUTER);
        World().SetActor(red);
        knight = PlaceHero(L"knight", red, {1, 1});
        robot = PlaceHero(L"robot", blue, {1, 3});
        game.ClearCalls();
    }
    void TearDown() override {
        gDialogMgr.CloseAll();
        gTextMgr.Reset();
        ResetGameState();
    }

    iGameWorld& World() { return game.World(); }

    iPlayer* AddPlayer(PLAYER_ID id, PLAYER_TYPE type) {
        return World().AddPlayer(World().CreatePlayer(PTM_HUMAN_OR_COMPUTER, id, NATION_HIGHMEN, type));
    }

    iHero* PlaceHero(const std::wstring& sid, iPlayer* player, const iPoint& pos) {
        std::unique_ptr<iHero> hero = MakeTestHero(sid);
        hero->Init(player, pos, 0, true);
        return World().AddHero(std::move(hero), player, pos, 0, false, false);
    }

    // A prototype of the kind, named "VIS_NAME" with the messages "VIS_MSG" and
    // "VIS_VMSG", registered under the id; the kind's own values follow.
    template <class Kind = iVisCnstT, class... Args>
    Kind* Proto(const wchar_t* id, Args&&... args) {
        const auto number = static_cast<uint16_t>(ItemMgr().VisCnstCount());
        std::unique_ptr<Kind> proto;
        if constexpr (std::is_same_v<Kind, iVisCnstT>) {
            proto = std::make_unique<iVisCnstT>(L"VIS_NAME", number, L"VIS_MSG", L"VIS_VMSG", VCNST_BASIC, false,
                                                SURF_NONE);
        } else {
            proto = std::make_unique<Kind>(L"VIS_NAME", number, L"VIS_MSG", L"VIS_VMSG", false, SURF_NONE,
                                           std::forward<Args>(args)...);
        }
        return static_cast<Kind*>(ItemMgr().addVisCnstProto(std::move(proto), id));
    }

    // A new object of the prototype in the world, as its kind (null for another kind).
    template <class Kind = iVisCnst>
    Kind* Place(iVisCnstT* proto, const iPoint& pos = {5, 5}) {
        iVisCnst* cnst = World().AddVisCnst(proto->CreateObject(pos));
        // The kinds share the cookie of iVisCnst: told apart by their class.
        return dynamic_cast<Kind*>(cnst);
    }

    // An object read from its record: the element's attributes, then its children.
    static std::unique_ptr<iVisCnst> Read(const Attributes& attrs, const std::vector<Child>& children = {},
                                          bool newGame = false) {
        std::unique_ptr<iVisCnst> cnst = iVisCnst::createFromXML(attrs, newGame);
        if (!cnst) return nullptr;
        for (const Child& child : children) cnst->LoadFromXML(child.path, child.attributes, newGame);
        return cnst;
    }
    // The same, placed in the world.
    iVisCnst* PlaceRead(const Attributes& attrs, const std::vector<Child>& children = {}, bool newGame = false) {
        std::unique_ptr<iVisCnst> cnst = Read(attrs, children, newGame);
        return cnst ? World().AddVisCnst(std::move(cnst)) : nullptr;
    }

    static std::string Record(const iVisCnst& cnst) {
        RecordingXmlBuilder builder;
        builder.StartElement(L"Visitable");
        cnst.WriteToXML(builder);
        builder.EndElement();
        return builder.Text();
    }

    // The object read back from what it writes, as a map or save reader hands it over:
    // the element's attributes, then every element below it with its path.
    static std::unique_ptr<iVisCnst> ReadBack(const iVisCnst& cnst) {
        RecordingXmlBuilder builder;
        builder.StartElement(L"Visitable");
        cnst.WriteToXML(builder);
        builder.EndElement();
        const std::vector<RecordingXmlBuilder::Written> elements = builder.Elements();
        if (elements.empty()) return nullptr;
        std::unique_ptr<iVisCnst> read = iVisCnst::createFromXML(elements.front().attributes, false);
        if (!read) return nullptr;
        const std::string prefix = "Visitable.";
        for (size_t i = 1; i < elements.size(); ++i)
            read->LoadFromXML(iWideString(elements[i].path.substr(prefix.size()).c_str()), elements[i].attributes,
                              false);
        return read;
    }

    // The map's text of the type for the object.
    void AddText(TextEntryType type, const iVisCnst* cnst, const wchar_t* text) {
        LocalizedString localized;
        localized.texts[L"EN"] = text;
        localized.texts[L"RU"] = text;
        World().TextMgr().Add(iMapTextMgr::MakeTextEntryName(type, cnst), localized, type);
    }

    bool InWorld(const iVisCnst* cnst) const {
        for (const auto& vis : game.World().VisCnsts())
            if (vis.get() == cnst) return true;
        return false;
    }

    SeededRandom seeded{1};
    RecordingGame game;
    ScriptedDialogs dialogs;
    iPlayer* red = nullptr;
    iPlayer* blue = nullptr;
    iHero* knight = nullptr;
    iHero* robot = nullptr;
};

}  // namespace testing_support
