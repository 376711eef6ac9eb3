// The host's persistent key-value store: integer and string values under string
// keys (UTF-8), kept across runs. Setting a value changes it in memory; Flush
// writes the whole store out, and callers flush after every change they make.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace platform {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // A missing key gives the default. An integer asked of a text that is not a
    // whole decimal number also gives the default; a text asked of an integer gives
    // its decimal form.
    virtual int GetIntegerForKey(const std::string& key, int defaultValue) const = 0;
    virtual std::string GetStringForKey(const std::string& key, const std::string& defaultValue) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void SetIntegerForKey(const std::string& key, int value) = 0;
    virtual void SetStringForKey(const std::string& key, const std::string& value) = 0;
    virtual bool Flush() = 0;

    // The store of the game: the file store in the library folder, made on first use,
    // unless another one was installed (tests install a MemoryKeyValueStore).
    static KeyValueStore& Instance();
    // Installs a store; null goes back to the file store, made again on next use.
    static void SetInstance(std::unique_ptr<KeyValueStore> store);
    // File name of the file store inside the library folder.
    static constexpr const char* kFileName = "settings.xml";
};

// The values themselves, shared by the stores below.
class ValueMapStore : public KeyValueStore {
public:
    struct Value {
        bool isInteger = false;
        int integer = 0;
        std::string text;
    };

    int GetIntegerForKey(const std::string& key, int defaultValue) const override;
    std::string GetStringForKey(const std::string& key, const std::string& defaultValue) const override;
    bool HasKey(const std::string& key) const override { return m_values.count(key) != 0; }
    void SetIntegerForKey(const std::string& key, int value) override;
    void SetStringForKey(const std::string& key, const std::string& value) override;

    const std::map<std::string, Value>& Values() const { return m_values; }

protected:
    std::map<std::string, Value> m_values;
};

// Keeps everything in memory and counts the write-outs (tests).
class MemoryKeyValueStore : public ValueMapStore {
public:
    bool Flush() override {
        ++m_flushes;
        return true;
    }
    int FlushCount() const { return m_flushes; }

private:
    int m_flushes = 0;
};

// A small XML file:
//   <store version="1"><int key="sfxvolume" value="5"/><string key="lang" value="RU"/></store>
// written to a temporary file of its own and renamed over the file (WriteFileAtomically),
// so a write that fails half way leaves the previous file whole, and two copies of the
// game writing at once leave the whole file of the one that wrote last. A file that
// cannot be read or parsed is reported and the store starts empty; a copy of it is kept
// beside it ("<path>.bad", then ".bad1", ...) before anything overwrites it. When no
// copy can be made, the store refuses to write over the file for the rest of the run.
class XmlKeyValueStore : public ValueMapStore {
public:
    explicit XmlKeyValueStore(std::string path);
    bool Flush() override;

    const std::string& Path() const { return m_path; }
    // Where the copy of a bad file went ("" when none was needed or none could be made).
    const std::string& BackupPath() const { return m_backupPath; }
    bool Writable() const { return m_writable; }

private:
    void Load();
    void KeepBadFile(const std::string& reason);

    std::string m_path;
    std::string m_backupPath;
    bool m_writable = true;
};

}  // namespace platform
