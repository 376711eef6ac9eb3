// Synthesises the placeholder sounds that the sound list names, at build time.
//
//   vd_soundgen <manifest> <output folder>
//
// Each manifest line (written by tools/gen_sounds.py) is "<kind>\t<path>": kind
// "effect" makes a short tone, "music" a loop of a few seconds; the file written is
// <output folder>/<path>.wav, mono 22050 Hz 16-bit PCM. Every parameter of a sound
// (pitch, glide, timbre, envelope, length, melody) comes from a hash of its path, so
// different names sound different and the same name always gives the same bytes.
// WAV files left in the listed folders by an earlier list are removed, so a sound
// dropped from the data does not linger. <output folder>/sounds/index.txt lists
// what was written.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game's sound format (platform::kSoundRate, mono, 16-bit), which the mixer plays
// in, so that no effect is converted when it is loaded.
constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "vd_soundgen: %s\n", message.c_str());
    std::exit(1);
}

// ---- Deterministic parameters ------------------------------------------------------------------

uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// splitmix64: well mixed even for seeds that differ in one bit.
class Draws {
public:
    explicit Draws(uint64_t seed) : m_state(seed) {}
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

private:
    uint64_t m_state;
};

// ---- Synthesis ---------------------------------------------------------------------------------

// Scales to the peak, so that every sound is as loud as the others of its kind.
std::vector<int16_t> Normalise(const std::vector<double>& signal, double peak) {
    double top = 0.0;
    for (double v : signal) top = std::max(top, std::fabs(v));
    const double gain = top > 0.0 ? peak * 32767.0 / top : 0.0;
    std::vector<int16_t> out(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(signal[i] * gain, -32767.0, 32767.0)));
    return out;
}

// One to three blips of a gliding tone with a little vibrato, some harmonics and,
// for some names, noise: 0.12 to 0.45 seconds.
std::vector<int16_t> Effect(Draws& d) {
    const int n = static_cast<int>(d.Range(0.12, 0.45) * kRate);
    const double f0 = 160.0 * std::pow(2.0, d.Range(0.0, 3.2));
    const double f1 = f0 * std::pow(2.0, d.Range(-1.0, 1.0));
    const double h2 = d.Range(0.0, 0.5);
    const double h3 = d.Range(0.0, 0.35);
    const double noise = d.Unit() < 0.3 ? d.Range(0.15, 0.5) : 0.0;
    const int pulses = d.Int(1, 3);
    const double attack = d.Range(0.002, 0.02) * kRate;
    const double decay = d.Range(2.0, 9.0);
    const double vibratoRate = d.Range(4.0, 24.0);
    const double vibratoDepth = d.Range(0.0, 0.03);
    const double fade = 0.005 * kRate;  // no click at the end

    std::vector<double> signal(static_cast<size_t>(n));
    const double pulseLength = static_cast<double>(n) / pulses;
    double phase = 0.0;
    double noiseLevel = 0.0;
    uint32_t noiseState = static_cast<uint32_t>(d.Next()) | 1u;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double inPulse = std::fmod(static_cast<double>(i), pulseLength);
        double env = std::min(1.0, inPulse / attack) * std::exp(-decay * inPulse / pulseLength);
        env *= std::min(1.0, (n - 1 - i) / fade);
        const double freq = (f0 + (f1 - f0) * t) * (1.0 + vibratoDepth * std::sin(kTwoPi * vibratoRate * i / kRate));
        phase = std::fmod(phase + kTwoPi * freq / kRate, kTwoPi);
        noiseState ^= noiseState << 13;
        noiseState ^= noiseState >> 17;
        noiseState ^= noiseState << 5;
        noiseLevel += 0.3 * ((static_cast<double>(noiseState) / 4294967295.0 * 2.0 - 1.0) - noiseLevel);
        const double s = std::sin(phase);
        const double tone = s + h2 * 2.0 * s * std::cos(phase) + h3 * s * (3.0 - 4.0 * s * s);
        signal[static_cast<size_t>(i)] = env * (tone + noise * 3.0 * noiseLevel);
    }
    return Normalise(signal, 0.55);
}

// A loop of 16 steps: a melody wandering over a scale above a bass note every four
// steps. Every note dies away inside its own steps, so the end joins the start.
std::vector<int16_t> Music(Draws& d) {
    static const std::vector<std::vector<int>> kScales = {
        {0, 2, 4, 7, 9},         // major pentatonic
        {0, 3, 5, 7, 10},        // minor pentatonic
        {0, 2, 3, 5, 7, 9, 10},  // dorian
        {0, 2, 4, 5, 7, 9, 11},  // major
        {0, 2, 3, 5, 7, 8, 10},  // minor
    };
    constexpr int kSteps = 16;
    const std::vector<int>& scale = kScales[static_cast<size_t>(d.Int(0, static_cast<int>(kScales.size()) - 1))];
    const double root = 110.0 * std::pow(2.0, d.Range(0.0, 1.0));
    const int step = static_cast<int>(d.Range(0.18, 0.32) * kRate);
    const double bright = d.Range(0.1, 0.5);
    const int n = kSteps * step;
    std::vector<double> signal(static_cast<size_t>(n), 0.0);

    const auto pitch = [&](int degree) {
        const int size = static_cast<int>(scale.size());
        const int octave = degree / size;
        return root * std::pow(2.0, octave + scale[static_cast<size_t>(degree % size)] / 12.0);
    };
    const auto note = [&](int start, int length, double freq, double level, double decay) {
        const double attack = 0.01 * kRate;
        const double release = 0.02 * kRate;
        for (int i = 0; i < length; ++i) {
            const double env = level * std::min(1.0, i / attack) * std::exp(-decay * i / length) *
                               std::min(1.0, (length - 1 - i) / release);
            const double phase = kTwoPi * freq * i / kRate;
            signal[static_cast<size_t>(start + i)] += env * (std::sin(phase) + bright * std::sin(2.0 * phase));
        }
    };

    int degree = d.Int(static_cast<int>(scale.size()), 2 * static_cast<int>(scale.size()) - 1);
    for (int s = 0; s < kSteps; ++s) {
        if (s % 4 == 0) note(s * step, 4 * step, pitch(d.Unit() < 0.7 ? 0 : 4) / 2.0, 0.5, 1.5);
        degree = std::clamp(degree + d.Int(-2, 2), 0, 3 * static_cast<int>(scale.size()) - 1);
        const bool rest = d.Unit() < 0.15;
        if (!rest) note(s * step, step, pitch(degree), 0.6, 3.0);
    }
    return Normalise(signal, 0.45);
}

// ---- Output ------------------------------------------------------------------------------------

void PutLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

std::string Wav(const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string wav = "RIFF";
    PutLE(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    PutLE(wav, 16, 4);
    PutLE(wav, 1, 2);  // PCM
    PutLE(wav, 1, 2);  // mono
    PutLE(wav, kRate, 4);
    PutLE(wav, kRate * 2, 4);  // bytes per second
    PutLE(wav, 2, 2);          // bytes per frame
    PutLE(wav, 16, 2);
    wav += "data";
    PutLE(wav, dataBytes, 4);
    for (int16_t s : samples) PutLE(wav, static_cast<uint16_t>(s), 2);
    return wav;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write " + path.string());
}

struct Entry {
    std::string kind;
    std::string path;
};

std::vector<Entry> ReadManifest(const std::string& file) {
    std::ifstream in(file);
    if (!in) Fail("cannot read " + file);
    std::vector<Entry> entries;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) Fail(file + ":" + std::to_string(lineNo) + ": no tab in \"" + line + "\"");
        Entry e{line.substr(0, tab), line.substr(tab + 1)};
        if (e.kind != "effect" && e.kind != "music")
            Fail(file + ":" + std::to_string(lineNo) + ": unknown kind \"" + e.kind + "\"");
        const fs::path p(e.path);
        const bool escapes = e.path.empty() || p.is_absolute() ||
                             std::any_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
        if (escapes) Fail(file + ":" + std::to_string(lineNo) + ": path \"" + e.path + "\" leaves the output folder");
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vd_soundgen <manifest> <output folder>\n");
        return 2;
    }
    const std::vector<Entry> entries = ReadManifest(argv[1]);
    const fs::path out = argv[2];

    // Each sound depends on its own path only, so the list is split among threads.
    std::vector<size_t> lengths(entries.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next++) < entries.size();) {
            const Entry& e = entries[i];
            Draws draws(Fnv1a(e.kind + ":" + e.path));
            const std::vector<int16_t> samples = e.kind == "music" ? Music(draws) : Effect(draws);
            WriteFile(out / (e.path + ".wav"), Wav(samples));
            lengths[i] = samples.size();
        }
    };
    std::vector<std::thread> threads(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    for (std::thread& t : threads) t = std::thread(work);
    for (std::thread& t : threads) t.join();

    std::set<fs::path> written;
    std::set<std::string> folders;
    std::string index = "# <file>\t<samples at 22050 Hz>\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        written.insert((out / (e.path + ".wav")).lexically_normal());
        folders.insert(fs::path(e.path).begin()->string());
        index += e.path + ".wav\t" + std::to_string(lengths[i]) + "\n";
    }

    std::vector<fs::path> stale;
    for (const std::string& folder : folders) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(out / folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".wav") continue;
            if (!written.count(it->path().lexically_normal())) stale.push_back(it->path());
        }
    }
    for (const fs::path& file : stale) {
        std::error_code ec;
        fs::remove(file, ec);
    }
    WriteFile(out / "sounds" / "index.txt", index);
    return 0;
}
