/*
 * Owns the filters and targets as one list of nodes and routes records through it. Register joins
 * a new node to those already there, Dispatch offers a record to the filters in list order, and
 * they send it on to their targets. One recursive mutex guards the list, while the generation
 * counter is atomic and is read without it. Register and GetDefaultFilter set the kit up on first
 * use; Dispatch and the queries do not.
 */
#include "platform/logkit/Kit.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>

#include "platform/logkit/Filter.h"
#include "platform/logkit/LogBuffer.h"
#include "platform/logkit/Target.h"

namespace logkit {

namespace {

struct KitState {
    // Recursive: wiring a new node publishes and subscribes while the lock is held.
    std::recursive_mutex mutex;
    bool initialized = false;
    std::vector<std::unique_ptr<Node>> nodes;
    // Points into nodes, so it is valid only until Shutdown empties the list.
    Filter* defaultFilter = nullptr;
};

KitState& State() {
    static KitState state;
    return state;
}

void InitializeLocked(KitState& s) {
    if (s.initialized) return;
    s.initialized = true;
    detail::NoteChange();
    auto filter = std::make_unique<Filter>(std::string(), LEVEL_DEBUG);
    s.defaultFilter = filter.get();
    s.nodes.push_back(std::move(filter));
}

}  // namespace

void Initialize() {
    KitState& s = State();
    std::lock_guard lock(s.mutex);
    InitializeLocked(s);
}

void Shutdown() {
    KitState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.initialized) return;
    // Buffers dump in a pass of their own, while every node still exists. A null target stays null
    // through the cast and is skipped.
    for (auto& node : s.nodes) {
        Target* target = node->AsTarget();
        if (auto* buffer = dynamic_cast<LogBuffer*>(target)) buffer->Dump();
    }
    while (!s.nodes.empty()) s.nodes.pop_back();
    s.defaultFilter = nullptr;
    s.initialized = false;
    detail::NoteChange();
}

bool IsInitialized() {
    KitState& s = State();
    std::lock_guard lock(s.mutex);
    return s.initialized;
}

Filter& GetDefaultFilter() {
    KitState& s = State();
    std::lock_guard lock(s.mutex);
    InitializeLocked(s);
    return *s.defaultFilter;
}

std::vector<Target*> AllTargets() {
    KitState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<Target*> targets;
    for (auto& node : s.nodes)
        if (Target* t = node->AsTarget()) targets.push_back(t);
    return targets;
}

namespace detail {

std::atomic<unsigned> g_generation{1};  // see NoteChange

void Register(std::unique_ptr<Node> node) {
    KitState& s = State();
    std::lock_guard lock(s.mutex);
    InitializeLocked(s);
    // The new node is not in the list yet, so these loops see only earlier nodes. A target joins
    // every filter: with two filters, a record that passes both reaches it twice.
    if (Target* target = node->AsTarget()) {
        for (auto& other : s.nodes)
            if (Filter* f = other->AsFilter()) f->PublishTo(*target);
    }
    if (Filter* filter = node->AsFilter()) {
        for (auto& other : s.nodes)
            if (Target* t = other->AsTarget()) filter->PublishTo(*t);
    }
    s.nodes.push_back(std::move(node));
    NoteChange();
}

void Dispatch(const Record& record) {
    KitState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.initialized) return;
    for (auto& node : s.nodes)
        if (Filter* f = node->AsFilter()) f->Send(record);
}

bool AnyTargetFed(int level, std::string_view group) {
    KitState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.initialized) return false;
    // Passes reads only the level and group, so the other fields can stay empty.
    const Record probe{"", 0, level, group, {}};
    for (auto& node : s.nodes) {
        const Filter* f = node->AsFilter();
        if (f && !f->Subscribers().empty() && f->Passes(probe)) return true;
    }
    return false;
}

int LoudestTargetLevel() {
    KitState& s = State();
    std::lock_guard lock(s.mutex);
    // INT_MIN is the answer when no filter has a subscriber. Groups are ignored, so a record at
    // the returned level can still be turned away.
    int loudest = INT_MIN;
    if (!s.initialized) return loudest;
    for (auto& node : s.nodes) {
        const Filter* f = node->AsFilter();
        if (f && !f->Subscribers().empty()) loudest = std::max(loudest, f->GetLevel());
    }
    return loudest;
}

void NoteChange() {
    // Zero stands for no answer kept, so the count steps over it when it wraps.
    if (g_generation.fetch_add(1, std::memory_order_acq_rel) + 1 == 0) g_generation.fetch_add(1);
}

unsigned Generation() {
    return g_generation.load(std::memory_order_acquire);
}

}  // namespace detail

}  // namespace logkit
