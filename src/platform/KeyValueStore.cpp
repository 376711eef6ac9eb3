/*
 * Keeps integers and strings by key in memory and stores them as one XML file. The first
 * Instance() call creates the XML store, whose constructor loads the file. The setters change only
 * the map, so nothing reaches the disk until Flush() writes all entries. When loading meets
 * damage, KeepBadFile() copies the file aside before a later Flush() can replace it, and if that
 * copy fails, m_writable blocks writing for the rest of the store's life.
 */
#include "platform/KeyValueStore.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

#include <pugixml.hpp>

#include "platform/AtomicFile.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace platform {

namespace {

constexpr const char* kGroup = "vd";

void Report(int level, int line, const std::string& message) {
    logkit::Submit(__FILE__, line, level, kGroup, message);
}

// Accepts only a text that is a number from end to end and fits an int: "-12" passes, while "12a",
// " 12", "+12" and "99999999999" do not. For "12a" out already holds 12, so callers must look at
// the result before using it.
bool ParseWholeInt(const std::string& text, int& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && !text.empty();
}

std::unique_ptr<KeyValueStore>& InstalledStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

// Collects pugixml's output in memory, which may arrive in several pieces, so that the whole
// document is ready before the file is touched.
struct StringWriter : pugi::xml_writer {
    std::string bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

}  // namespace

KeyValueStore& KeyValueStore::Instance() {
    auto& store = InstalledStore();
    // The path is taken once, here. A writable root set afterwards does not move a store that
    // already exists.
    if (!store) store = std::make_unique<XmlKeyValueStore>(FileUtils::Instance().GetLibraryPath() + kFileName);
    return *store;
}

void KeyValueStore::SetInstance(std::unique_ptr<KeyValueStore> store) {
    // The previous store is destroyed without a flush, and references obtained from Instance() end
    // with it. After a null store the next Instance() call loads a new one from disk.
    InstalledStore() = std::move(store);
}

// ---- ValueMapStore

int ValueMapStore::GetIntegerForKey(const std::string& key, int defaultValue) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    if (it->second.isInteger) return it->second.integer;
    int parsed = 0;
    // A value stored as a string still serves as an integer when all of it is a number: "42" gives
    // 42, "42px" gives the default.
    return ParseWholeInt(it->second.text, parsed) ? parsed : defaultValue;
}

std::string ValueMapStore::GetStringForKey(const std::string& key, const std::string& defaultValue) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // The other direction always works: the integer 7 reads as "7".
    return it->second.isInteger ? std::to_string(it->second.integer) : it->second.text;
}

void ValueMapStore::SetIntegerForKey(const std::string& key, int value) {
    // Creates the entry or overwrites it, whichever type it had. The field of the other type is
    // reset so that no old value remains beside the new one.
    Value& v = m_values[key];
    v.isInteger = true;
    v.integer = value;
    v.text.clear();
}

void ValueMapStore::SetStringForKey(const std::string& key, const std::string& value) {
    Value& v = m_values[key];
    v.isInteger = false;
    v.integer = 0;
    v.text = value;
}

// ---- XmlKeyValueStore

XmlKeyValueStore::XmlKeyValueStore(std::string path) : m_path(std::move(path)) {
    Load();
}

void XmlKeyValueStore::Load() {
    std::error_code ec;
    // No file means no damage: the map stays empty and the store writable, so the first Flush()
    // creates the file.
    if (!std::filesystem::exists(m_path, ec)) return;  // a fresh installation

    std::vector<char> bytes;
    if (!FileUtils::Instance().ReadWholeFile(m_path, bytes)) {
        KeepBadFile("it cannot be read");
        return;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        KeepBadFile(std::string("it is not well-formed XML (") + parsed.description() + " at byte " +
                    std::to_string(parsed.offset) + ")");
        return;
    }
    const pugi::xml_node root = doc.child("store");
    if (!root) {
        KeepBadFile("it has no <store> element");
        return;
    }

    // A damaged entry costs only itself, and the loop goes on with the rest. The count decides
    // afterwards whether the file is copied aside, which happens once however many entries are
    // bad.
    int problems = 0;
    for (const pugi::xml_node& node : root.children()) {
        // Comments and stray text between the entries are passed over and do not count as damage.
        if (node.type() != pugi::node_element) continue;
        const std::string kind = node.name();
        // A missing attribute reads as an empty string, so an entry without a key and one with an
        // empty key are refused by the same test.
        const std::string key = node.attribute("key").as_string();
        const pugi::xml_attribute valueAttr = node.attribute("value");
        if ((kind != "int" && kind != "string") || key.empty() || !valueAttr) {
            Report(logkit::LEVEL_WARN, __LINE__,
                   "key-value store " + m_path + ": entry <" + kind + " key=\"" + key + "\"> skipped");
            ++problems;
            continue;
        }
        if (m_values.count(key)) {
            Report(logkit::LEVEL_WARN, __LINE__,
                   "key-value store " + m_path + ": key \"" + key + "\" given twice, the later value kept");
            ++problems;
        }
        const std::string text = valueAttr.as_string();
        if (kind == "int") {
            int value = 0;
            if (!ParseWholeInt(text, value)) {
                Report(logkit::LEVEL_WARN, __LINE__,
                       "key-value store " + m_path + ": key \"" + key + "\" has no integer value: " + text);
                ++problems;
                continue;
            }
            SetIntegerForKey(key, value);
        } else {
            SetStringForKey(key, text);
        }
    }
    // Must come before any Flush(), which writes only what is in the map and would lose the
    // skipped entries for good.
    if (problems > 0) KeepBadFile(std::to_string(problems) + " of its entries are damaged or repeated");
}

void XmlKeyValueStore::KeepBadFile(const std::string& reason) {
    std::error_code ec;
    std::string candidate;
    // Looks for a free name: first ".bad", then ".bad1" up to ".bad99". If all are taken, the last
    // one stays chosen and is overwritten, which is why the copy below allows that.
    for (int n = 0; n < 100; ++n) {
        candidate = m_path + ".bad" + (n == 0 ? std::string() : std::to_string(n));
        if (!std::filesystem::exists(candidate, ec)) break;
    }
    ec.clear();
    std::filesystem::copy_file(m_path, candidate, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        // The damaged file is now the only copy of its data. The game still reads and sets values
        // in memory, but each Flush() returns false.
        m_writable = false;
        Report(logkit::LEVEL_ERROR, __LINE__,
               "key-value store " + m_path + " is unusable: " + reason + "; no copy could be kept (" + ec.message() +
                   "), so it will not be written over during this run");
        return;
    }
    m_backupPath = candidate;
    Report(logkit::LEVEL_ERROR, __LINE__,
           "key-value store " + m_path + " is unusable: " + reason + "; a copy is kept as " + candidate +
               (m_values.empty() ? ", starting empty" : ", the readable entries are kept"));
}

bool XmlKeyValueStore::Flush() {
    if (!m_writable) {
        Report(logkit::LEVEL_ERROR, __LINE__, "key-value store " + m_path + " not written: the damaged file is kept");
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("store");
    // Load() does not look at this number.
    root.append_attribute("version") = 1;
    for (const auto& [key, value] : m_values) {
        // The element name carries the type, and Load() chooses the setter by it. A string "42"
        // thus comes back as a string and not as an integer.
        pugi::xml_node node = root.append_child(value.isInteger ? "int" : "string");
        node.append_attribute("key") = key.c_str();
        if (value.isInteger)
            node.append_attribute("value") = value.integer;
        else
            node.append_attribute("value") = value.text.c_str();
    }
    StringWriter writer;
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);

    // Two copies of the game may share the store: each writes a temporary file of its
    // own, and the last one renamed wins whole.
    std::string error;
    // On failure the map is unchanged, so a later Flush() can try again with the same values.
    if (!WriteFileAtomically(m_path, writer.bytes, error)) {
        Report(logkit::LEVEL_ERROR, __LINE__,
               "key-value store: writing " + m_path + " failed (" + error + "), the old file stays");
        return false;
    }
    return true;
}

}  // namespace platform
