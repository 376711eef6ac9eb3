// Units of loading work, run one per step by the loading queue (LoadTaskExecutor).
// A task reports nothing back: the work it calls logs its own failures, and the queue
// runs to its end; only a game that failed to load drops the tasks that would have
// worked on it. The tasks that work on the world and the map view are in
// game/GameLoadTasks.h.
#pragma once

#include <cstdint>
#include <utility>

#include "core/WideString.h"

class LoadTaskExecutor;

class LoadTask {
public:
    virtual ~LoadTask() = default;
    virtual void execute() = 0;
    // A task that works on the game being loaded: dropped unrun when its load fails.
    virtual bool PartOfGame() const { return false; }

    // The queue running this task, while its execute() runs; null otherwise.
    LoadTaskExecutor* Executor() const { return m_pExecutor; }
    void SetExecutor(LoadTaskExecutor* executor) { m_pExecutor = executor; }

private:
    LoadTaskExecutor* m_pExecutor = nullptr;
};

// The form of every game-data load function.
using XmlLoadFunction = bool (*)(const iWideString& path);

// Reads one game-data file. A failed read is logged by the load function and
// leaves its tables as far as they were filled; the queue goes on.
class LoadTask_XML : public LoadTask {
public:
    LoadTask_XML(iWideString path, XmlLoadFunction load) : m_path(std::move(path)), m_load(load) {}
    void execute() override;
    // The result of the last run, for reports; the queue itself ignores it.
    bool Succeeded() const { return m_succeeded; }
    const iWideString& Path() const { return m_path; }
    XmlLoadFunction Reader() const { return m_load; }

private:
    iWideString m_path;
    XmlLoadFunction m_load;
    bool m_succeeded = false;
};

// Loads a texture atlas into the engine's sprite-frame cache. The texture is first
// registered with the texture registry (whether it has an HD sheet), then its atlas
// file is named by constructPlistName (forceHD takes the HD sheet on any device).
class LoadTask_Texture : public LoadTask {
public:
    LoadTask_Texture(iWideString name, bool hasHD, bool forceHD)
        : m_name(std::move(name)), m_hasHD(hasHD), m_forceHD(forceHD) {}
    void execute() override;
    // For reports; the queue itself ignores them.
    bool Succeeded() const { return m_succeeded; }
    const iWideString& Name() const { return m_name; }
    bool HasHD() const { return m_hasHD; }
    bool ForceHD() const { return m_forceHD; }
    // The atlas file the last run loaded from ("sprites/ipad-hd.plist").
    const iWideString& PlistName() const { return m_plistName; }

private:
    iWideString m_name;
    bool m_hasHD;
    bool m_forceHD;
    iWideString m_plistName;
    bool m_succeeded = false;
};

// Reads a bitmap font into the engine's font cache ahead of the first label that shows
// it, so that no screen reads a font file while it is built. A font that cannot be
// used is reported by the cache; its labels show nothing.
class LoadTask_Font : public LoadTask {
public:
    LoadTask_Font(iWideString name, uint8_t flag1, uint8_t flag2)
        : m_name(std::move(name)), m_flag1(flag1), m_flag2(flag2) {}
    void execute() override;
    // The result of the last run, for reports; the queue itself ignores it.
    bool Succeeded() const { return m_succeeded; }
    const iWideString& Name() const { return m_name; }
    // Set as a texture task's HD flags are.
    uint8_t Flag1() const { return m_flag1; }
    uint8_t Flag2() const { return m_flag2; }

private:
    iWideString m_name;
    uint8_t m_flag1;
    uint8_t m_flag2;
    bool m_succeeded = false;
};

// Loads a sound effect into the audio service ahead of its first play.
class LoadTask_Sound : public LoadTask {
public:
    explicit LoadTask_Sound(iWideString name) : m_name(std::move(name)) {}
    void execute() override;
    const iWideString& Name() const { return m_name; }

private:
    iWideString m_name;
};

// Loads a background music track into the audio service ahead of its first play.
class LoadTask_Music : public LoadTask {
public:
    explicit LoadTask_Music(iWideString name) : m_name(std::move(name)) {}
    void execute() override;
    const iWideString& Name() const { return m_name; }

private:
    iWideString m_name;
};
