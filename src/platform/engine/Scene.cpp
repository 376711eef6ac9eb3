/*
 * Gives a new scene the director's design size and anchor-independent positioning.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Director.h"

namespace engine {

Scene::Scene() {
    SetContentSize(Director::Instance().DesignSize());
    SetIgnoreAnchorPointForPosition(true);
}

}  // namespace engine
