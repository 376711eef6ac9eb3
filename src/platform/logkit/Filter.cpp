/*
 * Tests records against a level and a group text, and hands those that pass to the subscribed
 * targets. Send walks the same list of unowned pointers that the publish calls edit.
 */
#include "platform/logkit/Filter.h"

#include <algorithm>

#include "platform/logkit/Target.h"

namespace logkit {

Filter::Filter(std::string group, int level) : m_group(std::move(group)), m_level(level) {}

bool Filter::Passes(const Record& record) const {
    if (record.level > m_level) return false;
    // This is a substring test, so group text "net" also lets "subnet" through.
    return m_group.empty() || record.group.find(m_group) != std::string_view::npos;
}

void Filter::PublishTo(Target& target) {
    // The search keeps each target in the list once, so Send delivers a record to it once.
    if (std::find(m_targets.begin(), m_targets.end(), &target) == m_targets.end()) m_targets.push_back(&target);
    detail::NoteChange();
}

void Filter::UnpublishTo(Target& target) {
    m_targets.erase(std::remove(m_targets.begin(), m_targets.end(), &target), m_targets.end());
    detail::NoteChange();
}

void Filter::PublishToMultiple(const std::vector<Target*>& targets) {
    for (Target* t : targets)
        if (t) PublishTo(*t);
}

void Filter::UnpublishToMultiple(const std::vector<Target*>& targets) {
    for (Target* t : targets)
        if (t) UnpublishTo(*t);
}

void Filter::Send(const Record& record) const {
    if (!Passes(record)) return;
    for (Target* t : m_targets) t->Receive(record);
}

}  // namespace logkit
