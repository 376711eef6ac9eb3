/*
 * Connects a controller to the engine's four input dispatchers while its view is open, and loads
 * the sprite sheets it asks for.
 */
#include "ui/ViewController.h"

#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TouchDispatcher.h"

const std::vector<iWideString> ViewController::sm_emptyList;

void ViewController::onEnter() {
    engine::Director& director = engine::Director::Instance();
    director.GetTouchDispatcher().addStandardDelegate(this, 0);
    director.GetMouseDispatcher().addDelegate(this, 0);
    director.GetKeyboardDispatcher().addDelegate(this);
    director.GetKeypadDispatcher().addDelegate(this);
}

// Mirrors onEnter: a dispatcher added there needs its removal here. An override that drops either
// base call breaks the pairing.
void ViewController::onExit() {
    engine::Director& director = engine::Director::Instance();
    director.GetTouchDispatcher().removeDelegate(this);
    director.GetMouseDispatcher().removeDelegate(this);
    director.GetKeyboardDispatcher().removeDelegate(this);
    director.GetKeypadDispatcher().removeDelegate(this);
}

void ViewController::Preload() const {
    // RequiredFrames returns its list by value; the loop keeps that temporary alive until it ends.
    for (const iWideString& sheet : RequiredFrames())
        engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile(sheet.toUTF().Std());
}
