// The map reader's test bed: the town test bed's 12 x 12 map, three test heroes in the
// pool ("knight", "squire", "robot"), two players to put in a file and a file written
// and read as a game reads it, its header first.
#pragma once

#include <string>

#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/HeroDesc.h"
#include "core/ShipDesc.h"
#include "game/MapHeaderReader.h"
#include "game/MapReader.h"
#include "objects/TownTestBed.h"
#include "support/TempDir.h"
#include "support/WorldFixtures.h"
#include "world/MapHeader.h"

namespace testing_support {

inline constexpr const char* kReaderPlayers = R"(<Players>
    <Player Id="Red" TypeMask="HUMAN_ONLY" Type="HUMAN" Nation="HIGHMEN"/>
    <Player Id="Blue" TypeMask="HUMAN_OR_COMPUTER" Type="COMPUTER" Nation="BARBARIANS"/>
  </Players>)";

class MapReaderTestBed : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        for (const wchar_t* sid : {L"knight", L"squire", L"robot"}) MakeTestHero(sid);
        ItemMgr().HeroesMgr().InitObjects();
        INITIAL_HERO_ARMY[HERO_TYPE_KNIGHT][0] = {CREAT_PEASANT, 10, 10};
        SHIP_TYPE_DESC[SHIP_SINGLE].id = L"ship1";
        SHIP_TYPE_DESC[SHIP_DOUBLE].id = L"ship2";
    }

    // Writes "<Map>" with a header that leaves the map's size as it is, then inside.
    bool Read(const std::string& inside, bool newGame) {
        header = iMapHeader();
        header.m_fileName = iWideString(dir.Write(kFile, "<Map><MapHeader FileVersion=\"38\"/>" + inside + "</Map>"));
        if (!xmlMapReadHeader(header)) return false;
        return xmlMapRead(World(), header, newGame);
    }
    std::string FilePath() const { return dir.File(kFile); }

    static constexpr const char* kFile = "map.hmx";
    TempDir dir;
    iMapHeader header;
};

}  // namespace testing_support
