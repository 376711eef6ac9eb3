// The named animation sequences of a layout (LayoutReader.h) and their player. A
// sequence lasts a duration and animates nodes of the layout along tracks, each track
// one property of one node through keyframes: position, scale, opacity and colour
// glide from key to key; visibility and the sprite frame change at their keys. A
// track leaves its node as it is until its first key. When a sequence has played to
// its end the delegate hears its name, and the sequence named to follow it, if any,
// starts. Starting a sequence stops the one running.
//
// The manager holds the layout's root and the nodes its tracks animate, so whoever
// holds the manager can play the sequences after the reader has gone. While a
// sequence plays the manager holds its delegate too.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Action.h"
#include "platform/engine/Color.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/Node.h"
#include "platform/engine/Object.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/SpriteFrame.h"

namespace engine {

class AnimationManager : public Object {
public:
    enum class Property { kPosition, kScale, kOpacity, kColor, kVisible, kFrame };

    struct Key {
        float time = 0.0f;
        Point position;
        float scale = 1.0f;
        uint8_t opacity = 255;
        Color3B color;
        bool visible = true;
        std::shared_ptr<SpriteFrame> frame;
    };
    struct Track {
        RefPtr<Node> node;
        Property property = Property::kPosition;
        std::vector<Key> keys;  // by time
    };
    struct SequenceDescription {
        std::string name;
        float duration = 0.0f;
        std::string next;  // "" for none
        std::vector<Track> tracks;
    };

    static RefPtr<AnimationManager> Create() { return MakeRef<AnimationManager>(); }
    ~AnimationManager() override;

    Node* GetRootNode() const { return m_root.Get(); }
    void SetRootNode(Node* root) { m_root = RefPtr<Node>(root); }
    // A second sequence of the same name replaces the first.
    void AddSequence(SequenceDescription sequence);
    std::vector<std::string> SequenceNames() const;
    bool HasSequence(const std::string& name) const;
    float SequenceDuration(const std::string& name) const;
    const std::string& AutoPlaySequenceName() const { return m_autoPlay; }
    void SetAutoPlaySequenceName(std::string name) { m_autoPlay = std::move(name); }

    AnimationManagerDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(AnimationManagerDelegate* delegate) { m_delegate = delegate; }

    // False, with a warning, for a name the layout does not have (or without a root).
    bool RunAnimationsForSequenceNamed(const std::string& name);
    // The sequence playing, "" for none.
    const std::string& RunningSequenceName() const { return m_running; }
    void StopRunning();

private:
    friend class SequenceEnd;
    void Finished(Action* end);
    void Abandoned(Action* end);
    void ForgetRun();
    const SequenceDescription* Find(const std::string& name) const;

    RefPtr<Node> m_root;
    std::vector<SequenceDescription> m_sequences;
    std::string m_autoPlay;
    AnimationManagerDelegate* m_delegate = nullptr;
    std::string m_running;
    // The actions of the run, each with its node, and what marks its end.
    std::vector<std::pair<RefPtr<Node>, RefPtr<Action>>> m_actions;
    Action* m_end = nullptr;
    RefPtr<Object> m_heldDelegate;
};

}  // namespace engine
