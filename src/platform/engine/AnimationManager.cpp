/*
 * Turns a named sequence into one action per track plus an end marker that runs on the root for
 * the sequence's duration. A marker that reaches its end calls Finished, which tells the delegate
 * and may start the following sequence; one stopped earlier calls Abandoned, which stops the
 * tracks. The manager knows the current marker by its pointer, and both calls ignore any other
 * marker, so an old run cannot disturb a new one.
 */
#include "platform/engine/AnimationManager.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/engine/CompositeActions.h"
#include "platform/engine/InstantActions.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/Sprite.h"

namespace engine {

// Marks the end of a run on the root; tells its manager whether it got there.
class SequenceEnd : public ActionInterval {
public:
    SequenceEnd(float duration, AnimationManager* manager) : ActionInterval(duration), m_manager(manager) {}

    // A marker that has fired is still stopped once it is done, and must not then report its run
    // as abandoned.
    void Stop() override {
        ActionInterval::Stop();
        if (m_fired || !m_manager) return;
        m_fired = true;
        m_manager->Abandoned(this);
    }

protected:
    void UpdateProgress(float t) override {
        if (t < 1.0f || m_fired) return;
        m_fired = true;
        // Finished may start or stop runs; this reference keeps the manager alive until it
        // returns.
        RefPtr<AnimationManager> manager = m_manager;
        manager->Finished(this);
    }

private:
    RefPtr<AnimationManager> m_manager;
    bool m_fired = false;
};

namespace {

using Property = AnimationManager::Property;

void Apply(Node& node, Property property, const AnimationManager::Key& key) {
    switch (property) {
        case Property::kPosition:
            node.SetPosition(key.position);
            break;
        case Property::kScale:
            node.SetScale(key.scale);
            break;
        case Property::kOpacity:
            node.SetOpacity(key.opacity);
            break;
        case Property::kColor:
            node.SetColor(key.color);
            break;
        case Property::kVisible:
            node.SetVisible(key.visible);
            break;
        case Property::kFrame:
            if (auto* sprite = dynamic_cast<Sprite*>(&node)) sprite->SetSpriteFrame(key.frame.get());
            break;
    }
}

// The glide to a key, or null for the properties that change at their keys.
RefPtr<ActionInterval> Glide(Property property, float duration, const AnimationManager::Key& key) {
    switch (property) {
        case Property::kPosition:
            return MoveTo::Create(duration, key.position);
        case Property::kScale:
            return ScaleTo::Create(duration, key.scale);
        case Property::kOpacity:
            return FadeTo::Create(duration, key.opacity);
        case Property::kColor:
            return TintTo::Create(duration, key.color);
        case Property::kVisible:
        case Property::kFrame:
            break;
    }
    return nullptr;
}

// The key is copied into the call, so its frame stays alive with the action.
RefPtr<ActionInterval> SetAt(Node* node, Property property, const AnimationManager::Key& key) {
    // The action runs on the node: it goes before the node does.
    return CallFunction::Create([node, property, key] { Apply(*node, property, key); });
}

}  // namespace

AnimationManager::~AnimationManager() {
    ForgetRun();
}

void AnimationManager::AddSequence(SequenceDescription sequence) {
    for (SequenceDescription& known : m_sequences) {
        if (known.name != sequence.name) continue;
        known = std::move(sequence);
        return;
    }
    m_sequences.push_back(std::move(sequence));
}

std::vector<std::string> AnimationManager::SequenceNames() const {
    std::vector<std::string> names;
    for (const SequenceDescription& sequence : m_sequences) names.push_back(sequence.name);
    return names;
}

const AnimationManager::SequenceDescription* AnimationManager::Find(const std::string& name) const {
    for (const SequenceDescription& sequence : m_sequences)
        if (sequence.name == name) return &sequence;
    return nullptr;
}

bool AnimationManager::HasSequence(const std::string& name) const {
    return Find(name) != nullptr;
}

float AnimationManager::SequenceDuration(const std::string& name) const {
    const SequenceDescription* sequence = Find(name);
    return sequence ? sequence->duration : 0.0f;
}

bool AnimationManager::RunAnimationsForSequenceNamed(const std::string& name) {
    const SequenceDescription* sequence = Find(name);
    if (!sequence || !m_root) {
        ENGINE_LOG(logkit::LEVEL_WARN, "animation manager: no sequence \"%s\" to play%s", name.c_str(),
                   m_root ? "" : " (no root)");
        return false;
    }
    StopRunning();
    m_running = name;
    // A delegate that is an Object with a count above zero is held for the run; any other stays a
    // bare pointer that the caller has to keep valid.
    if (auto* object = dynamic_cast<Object*>(m_delegate); object && object->RetainCount() > 0)
        m_heldDelegate = RefPtr<Object>(object);
    for (const Track& track : sequence->tracks) {
        if (!track.node || track.keys.empty()) continue;
        Node* node = track.node.Get();
        std::vector<RefPtr<ActionInterval>> parts;
        // A first key at time 0 is applied at once, without waiting for the first step. A later
        // one waits behind a delay, which leaves the node as it is until then.
        const Key& first = track.keys.front();
        if (first.time > 0.0f)
            parts.push_back(DelayTime::Create(first.time));
        else
            Apply(*node, track.property, first);
        parts.push_back(SetAt(node, track.property, first));
        // Each step covers the gap between two keys. Position keys at 0.5, 1.5 and 2 give a delay
        // of 0.5, a set, then glides of 1 and 0.5; visibility keys at the same times give sets
        // after delays of 0.5, 1 and 0.5.
        for (size_t i = 1; i < track.keys.size(); ++i) {
            const float duration = track.keys[i].time - track.keys[i - 1].time;
            if (RefPtr<ActionInterval> glide = Glide(track.property, duration, track.keys[i])) {
                parts.push_back(glide);
            } else {
                parts.push_back(DelayTime::Create(duration));
                parts.push_back(SetAt(node, track.property, track.keys[i]));
            }
        }
        std::vector<ActionInterval*> raw;
        for (const RefPtr<ActionInterval>& part : parts) raw.push_back(part.Get());
        RefPtr<Action> action = MakeRef<Sequence>(raw);
        node->RunAction(action.Get());
        m_actions.emplace_back(track.node, action);
    }
    RefPtr<SequenceEnd> end = MakeRef<SequenceEnd>(sequence->duration, this);
    // A bare pointer, used to recognise the marker and to stop it. The marker in turn holds a
    // reference on the manager for as long as it lives.
    m_end = end.Get();
    m_root->RunAction(end.Get());
    return true;
}

void AnimationManager::ForgetRun() {
    std::vector<std::pair<RefPtr<Node>, RefPtr<Action>>> actions;
    // The list is emptied before any action stops, so a call that comes back here finds no track
    // left to stop.
    actions.swap(m_actions);
    for (auto& [node, action] : actions) node->StopAction(action.Get());
    // m_end is null by the time the marker stops, so its call to Abandoned returns at once.
    if (Action* end = std::exchange(m_end, nullptr); end && m_root) m_root->StopAction(end);
}

void AnimationManager::StopRunning() {
    ForgetRun();
    m_running.clear();
    m_heldDelegate.Reset();
}

void AnimationManager::Finished(Action* end) {
    if (end != m_end) return;
    m_end = nullptr;
    // The tracks have run their course by now.
    m_actions.clear();
    // The name is taken out first, so the delegate sees no sequence running, and a name found
    // there afterwards means it started one.
    const std::string name = std::exchange(m_running, std::string());
    // A held delegate stays alive until its call has returned, even if it starts or stops a run.
    RefPtr<Object> held = std::move(m_heldDelegate);
    RefPtr<AnimationManager> self(this);
    if (m_delegate) m_delegate->completedAnimationSequenceNamed(name);
    const SequenceDescription* sequence = Find(name);
    // Unless the delegate started one of its own.
    if (sequence && !sequence->next.empty() && m_running.empty()) RunAnimationsForSequenceNamed(sequence->next);
}

// The marker was stopped before its end by something other than ForgetRun. The delegate hears
// nothing and no following sequence starts.
void AnimationManager::Abandoned(Action* end) {
    if (end != m_end) return;
    m_end = nullptr;
    ForgetRun();
    m_running.clear();
    m_heldDelegate.Reset();
}

}  // namespace engine
