// The logging kit's life cycle and its graph of nodes. Filters receive every message
// submitted (platform/Log.h) and pass the ones they accept to the targets they are
// published to. Nodes made with Create belong to the kit and are destroyed by
// Shutdown; a new target is fed by every filter that exists, and a new filter feeds
// every target that exists, until rewired.
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace logkit {

class Filter;
class Target;

class Node {
public:
    Node() = default;
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual Target* AsTarget() { return nullptr; }
    virtual Filter* AsFilter() { return nullptr; }
};

// Makes the default filter (no group, level debug). Does nothing when already done.
void Initialize();
// Writes out every buffer, then destroys every node the kit owns, the default
// filter included. Pointers to them are dangling afterwards.
void Shutdown();
bool IsInitialized();

// The filter made by Initialize (which it runs when needed).
Filter& GetDefaultFilter();
// Every target the kit owns, in the order they were made.
std::vector<Target*> AllTargets();

namespace detail {
void Register(std::unique_ptr<Node> node);
// Hands a record to every filter; nothing happens before Initialize.
void Dispatch(const Record& record);
// True when some filter passes a message of the level and group to a target.
bool AnyTargetFed(int level, std::string_view group);
// The highest level some filter with a target passes, for any group; INT_MIN when
// none does (or before Initialize).
int LoudestTargetLevel();
// Counts every change of the wiring (nodes, filters' groups, levels and targets,
// observers), so that answers derived from it can be kept until it changes.
void NoteChange();
unsigned Generation();
}  // namespace detail

// Builds a node owned by the kit (initialising the kit when needed) and wires it as
// described above.
template <class T, class... A>
T* Create(A&&... args) {
    auto node = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = node.get();
    detail::Register(std::move(node));
    return raw;
}

}  // namespace logkit
