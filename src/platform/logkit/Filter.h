// A filter passes a message whose level is at most its level and, when it has a
// group, whose group contains the filter's group text.
#pragma once

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/logkit/Kit.h"

namespace logkit {

class Target;

class Filter : public Node {
public:
    explicit Filter(std::string group = {}, int level = LEVEL_ALL);

    Filter* AsFilter() override { return this; }

    void SetGroup(std::string group) {
        m_group = std::move(group);
        detail::NoteChange();
    }
    const std::string& GetGroup() const { return m_group; }
    void SetLevel(int level) {
        m_level = level;
        detail::NoteChange();
    }
    int GetLevel() const { return m_level; }

    bool Passes(const Record& record) const;

    // Publishing twice to one target is one subscription.
    void PublishTo(Target& target);
    void UnpublishTo(Target& target);
    void PublishToMultiple(const std::vector<Target*>& targets);
    void UnpublishToMultiple(const std::vector<Target*>& targets);
    const std::vector<Target*>& Subscribers() const { return m_targets; }

    // Hands the record to every subscriber when it passes.
    void Send(const Record& record) const;

private:
    std::string m_group;
    int m_level;
    std::vector<Target*> m_targets;
};

}  // namespace logkit
