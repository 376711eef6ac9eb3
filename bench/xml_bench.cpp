// The XML reader framework against the library beneath it: pugixml's in-place load
// plus a walk of the tree is the reference; the SAX front end alone, the framework with
// a reader that does nothing, and the framework with a reader doing the usual reader
// work are timed against it, over a generated 50 MB map-shaped file and over the
// bundled game-data files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "BenchRatio.h"
#include "MapShapedXml.h"
#include "catalogue/CastleCnstsReader.h"
#include "catalogue/CastleCnstsSpritesReader.h"
#include "catalogue/CreaturesReader.h"
#include "catalogue/InitResReader.h"
#include "catalogue/MoveCostReader.h"
#include "catalogue/SecSkillsReader.h"
#include "catalogue/ShipsReader.h"
#include "catalogue/SpellsReader.h"
#include "catalogue/XmlParser.h"
#include "platform/Audio.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/SaxParser.h"

namespace {

struct Corpus {
    std::vector<std::string> files;
    size_t bytes = 0;
    size_t largest = 0;
};

const Corpus& MapCorpus() {
    static const Corpus corpus = [] {
        Corpus c;
        c.files.push_back(bench_support::MapShapedXml::Make(50u << 20));
        c.bytes = c.largest = c.files[0].size();
        return c;
    }();
    return corpus;
}

const Corpus& BundledCorpus() {
    static const Corpus corpus = [] {
        Corpus c;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(VD_BUNDLED_DATA_DIR) + "/xml")) {
            if (entry.path().extension() != ".xml") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            c.files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            c.bytes += c.files.back().size();
            c.largest = std::max(c.largest, c.files.back().size());
        }
        return c;
    }();
    return corpus;
}

// Both sides parse in place, so each run starts from a fresh copy in a buffer that is
// allocated once.
class WorkBuffer {
public:
    explicit WorkBuffer(size_t size) : m_bytes(size) {}
    char* Fill(const std::string& source) {
        std::memcpy(m_bytes.data(), source.data(), source.size());
        return m_bytes.data();
    }

private:
    std::vector<char> m_bytes;
};

// The reference: what any consumer of the tree does at least, every node visited and
// every name, attribute and value touched.
size_t PugixmlLoadAndWalk(char* data, size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(data, size, pugi::parse_default, pugi::encoding_auto)) return 0;
    const pugi::xml_node root = doc.document_element();
    size_t sum = 0;
    pugi::xml_node n = root;
    while (n) {
        const pugi::xml_node_type type = n.type();
        if (type == pugi::node_element) {
            sum += static_cast<unsigned char>(n.name()[0]);
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                sum += static_cast<unsigned char>(a.name()[0]) + static_cast<unsigned char>(a.value()[0]);
            if (pugi::xml_node child = n.first_child()) {
                n = child;
                continue;
            }
        } else if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            sum += static_cast<unsigned char>(n.value()[0]);
        }
        while (n != root && !n.next_sibling()) n = n.parent();
        if (n == root) break;
        n = n.next_sibling();
    }
    return sum;
}

class NoOpDelegate : public platform::SAXDelegator {
public:
    void startElement(void*, const char*, const char**) override { ++events; }
    void endElement(void*, const char*) override { ++events; }
    void textHandler(void*, const char*, int) override { ++events; }
    void cdataHandler(void*, const char*, int) override { ++events; }
    size_t events = 0;
};

// The framework's own events, none overridden.
class NoOpReader : public iXMLParser {};

// What the readers do: find the element by comparing its whole path with the paths
// they know, one after the other, read its attributes by name as numbers and texts,
// take the texts. The paths of each file and the names read at each are learnt once,
// before timing, so the reader asks for exactly what the file holds. A CDATA block is
// taken as the document holds it, as a map reader takes its grid of cells, unless the
// reader is asked to have it decoded like any text.
class TypicalReader : public iXMLParser {
public:
    struct Element {
        iWideString path;
        std::vector<iWideString> names;
    };
    using Schema = std::vector<Element>;
    explicit TypicalReader(const Schema& schema, bool wideCData = false) : m_schema(schema), m_wideCData(wideCData) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override {
        for (const Element& e : m_schema) {
            if (e.path != path) continue;
            for (const iWideString& name : e.names) {
                const iWideString value = attributes[name];
                sum += static_cast<size_t>(value.GetInt(10)) + static_cast<size_t>(value.Length());
            }
            break;
        }
        return true;
    }
    bool OnTextBlock(const iWideString&, const iWideString& text) override {
        sum += static_cast<size_t>(text.Length());
        return true;
    }
    bool OnCDataBlock(const iWideString&, const iWideString& text) override {
        sum += static_cast<size_t>(text.Length());
        return true;
    }
    bool OnCDataRun(const iWideString& path, std::string_view utf8) override {
        if (m_wideCData) return iXMLParser::OnCDataRun(path, utf8);
        sum += utf8.size();
        return true;
    }
    size_t sum = 0;

private:
    const Schema& m_schema;
    bool m_wideCData;
};

class SchemaLearner : public iXMLParser {
public:
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override {
        auto it = std::find_if(schema.begin(), schema.end(), [&](const auto& e) { return e.path == path; });
        if (it == schema.end()) it = schema.insert(schema.end(), TypicalReader::Element{path, {}});
        for (const auto& [name, value] : attributes)
            if (std::find(it->names.begin(), it->names.end(), name) == it->names.end()) it->names.push_back(name);
        return true;
    }
    TypicalReader::Schema schema;
};

bool Deliver(platform::SAXDelegator& delegate, char* data, size_t size) {
    platform::SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&delegate);
    return parser.parseInPlace(data, size);
}

template <class MakeDelegate>
void FrontEndAgainstPugixml(benchmark::State& state, const Corpus& corpus, MakeDelegate&& make) {
    WorkBuffer mine(corpus.largest), theirs(corpus.largest);
    bench_support::TimeAgainst(
        state, "vs_pugixml",
        [&] {
            for (size_t i = 0; i < corpus.files.size(); ++i) {
                auto delegate = make(i);
                benchmark::DoNotOptimize(Deliver(*delegate, mine.Fill(corpus.files[i]), corpus.files[i].size()));
            }
        },
        [&] {
            for (const std::string& f : corpus.files)
                benchmark::DoNotOptimize(PugixmlLoadAndWalk(theirs.Fill(f), f.size()));
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(corpus.bytes));
}

// One schema per file, as each file has its own reader.
std::vector<TypicalReader::Schema> LearnSchemas(const Corpus& corpus) {
    std::vector<TypicalReader::Schema> schemas;
    WorkBuffer buffer(corpus.largest);
    for (const std::string& f : corpus.files) {
        SchemaLearner learner;
        Deliver(learner, buffer.Fill(f), f.size());
        schemas.push_back(std::move(learner.schema));
    }
    return schemas;
}

void BM_Map_FrontEnd(benchmark::State& state) {
    FrontEndAgainstPugixml(state, MapCorpus(), [](size_t) { return std::make_unique<NoOpDelegate>(); });
}
void BM_Map_FrameworkNoOp(benchmark::State& state) {
    FrontEndAgainstPugixml(state, MapCorpus(), [](size_t) { return std::make_unique<NoOpReader>(); });
}
void BM_Map_FrameworkTypical(benchmark::State& state) {
    static const std::vector<TypicalReader::Schema> schemas = LearnSchemas(MapCorpus());
    FrontEndAgainstPugixml(state, MapCorpus(), [](size_t i) { return std::make_unique<TypicalReader>(schemas[i]); });
}
void BM_Map_FrameworkTypicalWideGrid(benchmark::State& state) {
    static const std::vector<TypicalReader::Schema> schemas = LearnSchemas(MapCorpus());
    FrontEndAgainstPugixml(state, MapCorpus(),
                           [](size_t i) { return std::make_unique<TypicalReader>(schemas[i], true); });
}
void BM_Bundled_FrontEnd(benchmark::State& state) {
    FrontEndAgainstPugixml(state, BundledCorpus(), [](size_t) { return std::make_unique<NoOpDelegate>(); });
}
void BM_Bundled_FrameworkNoOp(benchmark::State& state) {
    FrontEndAgainstPugixml(state, BundledCorpus(), [](size_t) { return std::make_unique<NoOpReader>(); });
}
void BM_Bundled_FrameworkTypical(benchmark::State& state) {
    static const std::vector<TypicalReader::Schema> schemas = LearnSchemas(BundledCorpus());
    FrontEndAgainstPugixml(state, BundledCorpus(),
                           [](size_t i) { return std::make_unique<TypicalReader>(schemas[i]); });
}

// The game's own readers of the files that fill descriptor tables, each into a table of
// its own, fresh every run.
// Plays nothing and, unlike the recording backend it stands on, keeps no line per
// preloaded sound, so runs do not pile them up.
class SilentAudio : public platform::AudioRecordingBackend {
public:
    void PreloadEffect(const std::string&) override {}
};

template <class Reader>
bool ReadInto(char* data, size_t size) {
    struct Tables {
        typename Reader::Table table{};
    };
    const auto tables = std::make_unique<Tables>();
    Reader reader(tables->table);
    return Deliver(reader, data, size);
}

struct ReaderFile {
    const char* name;
    bool (*read)(char*, size_t);
};

const ReaderFile kTableReaders[] = {
    {"castle_constructions", ReadInto<xmlCastleCnstsReader>},
    {"castle_constructions_sprites", ReadInto<xmlCastleCnstsSpritesReader>},
    {"creatures", ReadInto<xmlCreaturesReader>},
    {"initial_resources", ReadInto<xmlInitResReader>},
    {"move_cost", ReadInto<xmlMoveCostReader>},
    {"secskills", ReadInto<xmlSecSkillsReader>},
    {"ships", ReadInto<xmlShipsReader>},
    {"spells", ReadInto<xmlSpellsReader>},
};

void BM_Bundled_GameDataReaders(benchmark::State& state) {
    platform::SetAudioBackend(std::make_unique<SilentAudio>());
    std::vector<std::string> files;
    size_t largest = 0;
    size_t bytes = 0;
    for (const ReaderFile& r : kTableReaders) {
        std::ifstream in(std::string(VD_BUNDLED_DATA_DIR) + "/xml/" + r.name + ".xml", std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        largest = std::max(largest, files.back().size());
        bytes += files.back().size();
    }
    WorkBuffer mine(largest), theirs(largest);
    bench_support::TimeAgainst(
        state, "vs_pugixml",
        [&] {
            for (size_t i = 0; i < files.size(); ++i)
                benchmark::DoNotOptimize(kTableReaders[i].read(mine.Fill(files[i]), files[i].size()));
        },
        [&] {
            for (const std::string& f : files) benchmark::DoNotOptimize(PugixmlLoadAndWalk(theirs.Fill(f), f.size()));
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    platform::SetAudioBackend(nullptr);
}

// The game-data files first: the game reads them at start, before any map.
BENCHMARK(BM_Bundled_FrontEnd)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bundled_FrameworkNoOp)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bundled_FrameworkTypical)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bundled_GameDataReaders)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Map_FrontEnd)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Map_FrameworkNoOp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Map_FrameworkTypical)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Map_FrameworkTypicalWideGrid)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
