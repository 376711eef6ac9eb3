// Units of loading work, run one per step by the loading queue.
#pragma once

#include "common/WideString.h"

class LoadTask {
public:
    virtual ~LoadTask() = default;
    virtual void execute() = 0;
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

private:
    iWideString m_path;
    XmlLoadFunction m_load;
    bool m_succeeded = false;
};
