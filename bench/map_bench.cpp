// Maps and saves against the XML libraries beneath them. Reading: the game's header
// read and full read into a fresh world, against a bare pugixml parse of the same file
// (vs_pugixml). Writing: the world that read built, written as a save document into
// memory, against libxml2 serialising an equal tree (vs_libxml2). Both aim at 2 or less,
// on the largest bundled map and on the save of a game played on it for 100 days
// (which the build's own vendaria plays headless when the bench starts): a played save
// holds what a new map does not, the guards of every new month above all.
//
// The game data is read from the bundled data/ folder once. Without a bundled map the
// bench generates one of the largest size, with every kind of object in numbers a
// large map holds, its prototypes taken from the bundled game data.
#include <benchmark/benchmark.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchRatio.h"
#include "ChildProcess.h"
#include "GameData.h"
#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "game/Game.h"
#include "game/MapHeaderReader.h"
#include "game/MapReader.h"
#include "game/XmlDocBuilder.h"
#include "game/XmlMapWrite.h"
#include "platform/Audio.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/FileUtils.h"
#include "platform/SaxParser.h"
#include "world/GameWorld.h"
#include "world/MapHeader.h"

namespace {

constexpr uint32_t kSaveTime = 1798400000;

class SilentAudio : public platform::AudioRecordingBackend {
public:
    void PreloadEffect(const std::string&) override {}
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The string ids of a game-data file's items, in file order.
std::vector<std::string> ItemIds(const char* file) {
    std::vector<std::string> ids;
    pugi::xml_document doc;
    if (!doc.load_file((std::string(VD_BUNDLED_DATA_DIR) + "/xml/" + file).c_str())) return ids;
    for (const pugi::xpath_node& n : doc.select_nodes("//Item[@id]")) ids.push_back(n.node().attribute("id").value());
    return ids;
}

// A 256 x 256 map in the shape the writer gives a save: six players with their fog,
// texts in three languages, time events, and every kind of object. The same bytes on
// every run.
class LargeMap {
public:
    std::string Make() {
        const std::vector<std::string> heroes = ItemIds("heroes.xml");
        const std::vector<std::string> visitables = ItemIds("visitables.xml");
        const std::vector<std::string> ownerables = ItemIds("ownerables.xml");
        const std::vector<std::string> castles = ItemIds("castles.xml");
        if (heroes.empty() || visitables.empty() || ownerables.empty() || castles.empty()) return {};
        Put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Map>\n");
        Put("  <MapHeader FileVersion=\"38\" MapSize=\"3\" SaveTime=\"1798400000\"/>\n  <TextResources>\n");
        for (int t = 0; t < 40; ++t) {
            const std::string key = t == 0 ? "Map name" : t == 1 ? "Map Description" : "Text " + std::to_string(t);
            Put("    <Text Key=\"" + key + "\" Tet=\"" +
                (t == 0   ? "MAP_NAME"
                 : t == 1 ? "MAP_DESC"
                          : "VIS_INTROMSG") +
                "\">\n");
            Put("      <Translation Lang=\"EN\">The long road &amp; the river " + std::to_string(t) +
                "</Translation>\n");
            Put("      <Translation Lang=\"PL\">D\xC5\x82uga droga " + std::to_string(t) + "</Translation>\n");
            Put("      <Translation Lang=\"RU\">\xD0\x94\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB3\xD0\xB0 " + std::to_string(t) +
                "</Translation>\n    </Text>\n");
        }
        Put("  </TextResources>\n");
        Put("  <MapProperties Version=\"1.0\" Author=\"Bench\" GlobalProperties=\"1\" LevelCap=\"30\" Day=\"1\" "
            "Difficulty=\"DIFF_NORMAL\" GameMode=\"SPLAYER\">\n    <VictoryCondition type=\"DEFEAT_ALL_ENEMIES\"/>\n"
            "    <LoseCondition type=\"DEFAULT\"/>\n  </MapProperties>\n  <TimeEvents>\n");
        for (int e = 0; e < 24; ++e) {
            Put("    <Event Name=\"Event " + std::to_string(e) +
                "\" Text=\"Gold for the brave\" Caption=\"A gift\" PlayerMask=\"63\" Time=\"" + std::to_string(e + 2) +
                "\" RepTime=\"1WEEK\" Flags=\"3\" WeekAffect=\"NoAffect\">\n      <Minerals>\n        <Mineral "
                "Type=\"GOLD\" Count=\"500\"/>\n      </Minerals>\n    </Event>\n");
        }
        Put("  </TimeEvents>\n  <UltimateArtifact x=\"120\" y=\"130\" Radius=\"0\"/>\n  <Players Current=\"Red\">\n");
        constexpr size_t kFogSide = kSide + 32;
        const std::string fog(kFogSide * kFogSide * 2, '0');
        for (int p = 0; p < PID_COUNT; ++p) {
            Put("    <Player Id=\"" + Color(p) + "\" TypeMask=\"HUMAN_OR_COMPUTER\" Type=\"" +
                (p == 0 ? "HUMAN" : "COMPUTER") + "\" Nation=\"" + (p % 2 ? "BARBARIANS" : "HIGHMEN") +
                "\">\n      <Obelisks OpenedObelisks=\"0\"/>\n      <Keys/>\n      <FogMap><![CDATA[" + fog +
                "]]></FogMap>\n      <Minerals>\n        <Mineral Type=\"GOLD\" Count=\"7500\"/>\n        <Mineral "
                "Type=\"WOOD\" Count=\"20\"/>\n      </Minerals>\n    </Player>\n");
        }
        Put("  </Players>\n  <Heroes>\n");
        for (int h = 0; h < 48; ++h) {
            Put("    <Hero ProtoId=\"" + heroes[static_cast<size_t>(h) % heroes.size()] + "\" OwnerId=\"" +
                Color(h % PID_COUNT) + "\"" + Cell() +
                " Angle=\"0\" ManaPts=\"10\" Moves=\"1500\" CanDig=\"1\" InitialX=\"0\" InitialY=\"0\" Level=\"3\" "
                "Experience=\"2400\" NoExp=\"0\">\n      <SecSkills/>\n      <Artifacts/>\n      <FurtSkills/>\n"
                "      <Enchs/>\n      <Army>\n");
            Creatures("        ");
            Put("      </Army>\n      <Spells/>\n    </Hero>\n");
        }
        Put("  </Heroes>\n  <Ships>\n");
        for (int s = 0; s < 24; ++s)
            Put("    <Ship Proto=\"ship" + std::to_string(1 + s % 2) + "\" Angle=\"0\"" + Cell() + "/>\n");
        Put("  </Ships>\n  <MapItems>\n");
        for (int i = 0; i < 900; ++i) Put("    <MapItem Type=\"CHEST\"" + Cell() + " Count=\"800\"/>\n");
        Put("  </MapItems>\n  <Guards>\n");
        for (int g = 0; g < 900; ++g) {
            Put("    <Guard Type=\"" + std::string(g % 2 ? "ARCHER" : "PIKEMAN") + "\" Count=\"" +
                std::to_string(5 + Below(60)) + "\" Disposition=\"SAVAGE\" NotGrow=\"0\" JoinVal=\"40\"" + Cell() +
                "/>\n");
        }
        Put("  </Guards>\n  <MapEvents>\n");
        for (int e = 0; e < 80; ++e) Put("    <MapEvent" + Cell() + " PlayerMask=\"63\" Flags=\"0\"/>\n");
        Put("  </MapEvents>\n  <MapMarkers>\n");
        for (int m = 0; m < 40; ++m) Put("    <MapMarker" + Cell() + " InIndex=\"0\"/>\n");
        Put("  </MapMarkers>\n  <Visitables>\n");
        for (int v = 0; v < 700; ++v) {
            Put("    <Visitable ProtoId=\"" + visitables[static_cast<size_t>(v) % visitables.size()] + "\"" + Cell() +
                " CustomMessage=\"Rest here\">\n      <Guard>\n");
            Creatures("        ");
            Put("      </Guard>\n      <OKRewards>\n        <Reward Type=\"EXPERIENCE\" Quantity=\"500\"/>\n"
                "      </OKRewards>\n    </Visitable>\n");
        }
        Put("  </Visitables>\n  <Ownerables>\n");
        for (int o = 0; o < 240; ++o) {
            Put("    <Ownerable ProtoId=\"" + ownerables[static_cast<size_t>(o) % ownerables.size()] + "\"" + Cell() +
                (o % 3 == 0 ? " OwnerId=\"" + Color(o % PID_COUNT) + "\"" : std::string()) + ">\n      <Guard>\n");
            Creatures("        ");
            Put("      </Guard>\n    </Ownerable>\n");
        }
        Put("  </Ownerables>\n  <Castles>\n");
        for (int c = 0; c < 48; ++c) {
            Put("    <Castle ProtoId=\"" + castles[static_cast<size_t>(c) % castles.size()] + "\" ProtoType=\"" +
                (c % 2 ? "CITADEL" : "STRONGHOLD") + "\"" + (c % 2 ? " OwnerId=\"" + Color(c % PID_COUNT) + "\"" : "") +
                Cell() + " NameKey=\"CASTLE_NAME_01\">\n      <Garrison>\n");
            Creatures("        ");
            Put("      </Garrison>\n      <Constructions>\n        <Construction Type=\"COMMON_TAVERN\" State=\"1\"/>\n"
                "      </Constructions>\n    </Castle>\n");
        }
        Put("  </Castles>\n  <MapDumpPrepared><![CDATA[");
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (size_t cell = 0; cell < kSide * kSide; ++cell) {
            // Grass and dirt corners with now and then a decoration.
            const uint32_t surface = Below(3) == 0 ? 0x3333 : 0x2332;
            const uint32_t avatar = Below(12) == 0 ? Below(40) : 0;
            const uint8_t bytes[4] = {static_cast<uint8_t>(surface), static_cast<uint8_t>(surface >> 8),
                                      static_cast<uint8_t>(avatar), static_cast<uint8_t>(avatar >> 8)};
            for (uint8_t b : bytes) {
                m_out += kHex[b >> 4];
                m_out += kHex[b & 0xF];
            }
        }
        Put("]]></MapDumpPrepared>\n</Map>\n");
        return std::move(m_out);
    }

private:
    static constexpr size_t kSide = 256;

    uint32_t Below(uint32_t n) {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % n;
    }
    void Put(const std::string& s) { m_out += s; }
    static std::string Color(int id) { return PLAYER_WORD_COLORS[id].toUTF().Std(); }
    std::string Cell() {
        const uint32_t x = Below(kSide);
        const uint32_t y = Below(kSide);
        return " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
    }
    void Creatures(const char* indent) {
        static const char* const kTypes[] = {"PEASANT", "ARCHER", "PIKEMAN"};
        for (uint32_t slot = 0; slot < 6; ++slot) {
            if (Below(3) == 0) continue;
            Put(std::string(indent) + "<Creature Slot=\"" + std::to_string(slot) + "\" Type=\"" + kTypes[Below(3)] +
                "\" Count=\"" + std::to_string(1 + Below(200)) + "\"/>\n");
        }
    }

    uint32_t m_state = 7;
    std::string m_out;
};

// The map the benchmarks read: the bundled map of the largest size (the larger file
// between equals), or the generated one, written to a file of its own.
struct Subject {
    std::string path;
    std::string bytes;
    std::string name;
};

const Subject& TheMap() {
    static const Subject subject = [] {
        platform::FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
        platform::SetAudioBackend(std::make_unique<SilentAudio>());
        Game().Init();
        LoadGameData();
        Subject s;
        int bestSize = -1;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(VD_BUNDLED_DATA_DIR) + "/maps", ec)) {
            if (entry.path().extension() != ".hmx") continue;
            iMapHeader header;
            header.m_fileName = iWideString(entry.path().string());
            if (!xmlMapReadHeader(header)) continue;
            const size_t bytes = static_cast<size_t>(entry.file_size());
            if (header.m_mapSize > bestSize || (header.m_mapSize == bestSize && bytes > s.bytes.size())) {
                bestSize = header.m_mapSize;
                s.path = entry.path().string();
                s.bytes = ReadBytes(s.path);
                s.name = entry.path().filename().string();
            }
        }
        if (s.path.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/vd_map_bench_XXXXXX";
            if (!mkdtemp(folder.data())) return s;
            s.path = folder + "/generated_256.hmx";
            s.bytes = LargeMap().Make();
            s.name = "generated 256 x 256";
            std::ofstream(s.path, std::ios::binary) << s.bytes;
        }
        std::fprintf(stderr, "map_bench: %s, %zu bytes\n", s.name.c_str(), s.bytes.size());
        return s;
    }();
    return subject;
}

// The largest map played for 100 days by the build's vendaria and saved, in the bench's
// home; empty when the game cannot be played.
const Subject& PlayedSave() {
    static const Subject subject = [] {
        Subject s;
        const Subject& map = TheMap();
        const std::string& home = bench_support::BenchHome::Path();
        if (map.path.empty() || home.empty()) return s;
        const std::string path = home + "/played_100_days.hsx";
        const bench_support::ChildRun run =
            bench_support::RunChild({VD_APP_EXE, "--data", VD_BUNDLED_DATA_DIR, "--headless", "--map", map.path,
                                     "--days", "100", "--save", path});
        if (!run.ok) {
            std::fprintf(stderr, "map_bench: %s could not play %s\n", VD_APP_EXE, map.name.c_str());
            return s;
        }
        // A file changed within the last two seconds is compared byte for byte when it
        // is read twice (its times cannot show a change that soon); a player loads saves
        // older than that.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        s.path = path;
        s.bytes = ReadBytes(path);
        s.name = map.name + " played for 100 days";
        std::fprintf(stderr, "map_bench: %s, %zu bytes\n", s.name.c_str(), s.bytes.size());
        return s;
    }();
    return subject;
}

// What loading a saved game reads: the header, then the whole file into a fresh world.
bool ReadIntoWorld(const std::string& path) {
    iMapHeader header;
    header.m_fileName = iWideString(path);
    if (!xmlMapReadHeader(header)) return false;
    return xmlMapRead(Game().World(), header, false);
}

void FreshWorld() {
    Game().ResetState();
    ItemMgr().OnGameStart();
}

void ReadAgainstPugixml(benchmark::State& state, const Subject& map) {
    if (map.bytes.empty()) {
        state.SkipWithError("no file to read");
        return;
    }
    FreshWorld();
    if (!ReadIntoWorld(map.path)) {
        state.SkipWithError("the file does not read");
        return;
    }
    const size_t kept = platform::SAXParser::KeptDeliveries();
    bench_support::TimeAgainstPrepared(
        state, "vs_pugixml", FreshWorld, [&] { benchmark::DoNotOptimize(ReadIntoWorld(map.path)); },
        [&] {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(map.path.c_str()).status);
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(map.bytes.size()));
    // Full reads that took the header read's parse.
    state.counters["parses_shared"] = benchmark::Counter(
        static_cast<double>(platform::SAXParser::KeptDeliveries() - kept), benchmark::Counter::kAvgIterations);
    FreshWorld();
}

void BM_ReadLargestMap(benchmark::State& state) {
    ReadAgainstPugixml(state, TheMap());
}

void BM_ReadPlayedSave(benchmark::State& state) {
    ReadAgainstPugixml(state, PlayedSave());
}

// The two halves of the read apart: the header alone (as the map list and the save
// slots read it), and the full read given the header.
void BM_ReadLargestMapHeader(benchmark::State& state) {
    const Subject& map = TheMap();
    // Each header read keeps its parse for a full read that does not come here.
    bench_support::TimeAgainstPrepared(
        state, "vs_pugixml", [] { platform::SAXParser::DropKeptDocument(); },
        [&] {
            iMapHeader header;
            header.m_fileName = iWideString(map.path);
            benchmark::DoNotOptimize(xmlMapReadHeader(header));
        },
        [&] {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(map.path.c_str()).status);
        });
}

void BM_ReadLargestMapWorldOnly(benchmark::State& state) {
    const Subject& map = TheMap();
    iMapHeader header;
    header.m_fileName = iWideString(map.path);
    if (!xmlMapReadHeader(header)) {
        state.SkipWithError("the map header does not read");
        return;
    }
    bench_support::TimeAgainstPrepared(
        state, "vs_pugixml", FreshWorld, [&] { benchmark::DoNotOptimize(xmlMapRead(Game().World(), header, false)); },
        [&] {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(map.path.c_str()).status);
        });
    FreshWorld();
}

void WriteAgainstLibxml2(benchmark::State& state, const Subject& map) {
    FreshWorld();
    if (map.bytes.empty() || !ReadIntoWorld(map.path)) {
        state.SkipWithError("the file does not read");
        return;
    }
    std::string written;
    {
        XmlDocBuilder builder;
        WriteMapDocument(builder, Game().World(), kSaveTime);
        builder.Serialize(written);
    }
    // The equal tree: the written document read back without its indentation, which
    // the serialiser puts back.
    xmlDocPtr equal = xmlReadMemory(written.data(), static_cast<int>(written.size()), "save.hsx", "UTF-8",
                                    XML_PARSE_NOBLANKS | XML_PARSE_NONET);
    if (!equal) {
        state.SkipWithError("the written save does not parse");
        return;
    }
    std::string mine;
    bench_support::TimeAgainst(
        state, "vs_libxml2",
        [&] {
            XmlDocBuilder builder;
            WriteMapDocument(builder, Game().World(), kSaveTime);
            builder.Serialize(mine);
            benchmark::DoNotOptimize(mine.data());
        },
        [&] {
            xmlChar* text = nullptr;
            int size = 0;
            xmlDocDumpFormatMemoryEnc(equal, &text, &size, "UTF-8", 1);
            benchmark::DoNotOptimize(text);
            xmlFree(text);
        });
    xmlFreeDoc(equal);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written.size()));
    state.counters["save_bytes"] = static_cast<double>(written.size());
    FreshWorld();
}

void BM_WriteLargestMapSave(benchmark::State& state) {
    WriteAgainstLibxml2(state, TheMap());
}

void BM_WritePlayedSave(benchmark::State& state) {
    WriteAgainstLibxml2(state, PlayedSave());
}

BENCHMARK(BM_ReadLargestMap)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargestMapHeader)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargestMapWorldOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLargestMapSave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlayedSave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePlayedSave)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
