// The adventure-map view as the rules reach it: what the game object and the loading
// tasks ask of the renderer of the map (the world screen's map view implements it).
// The rules never draw; they tell the view what changed in the world, and the view
// calls back into the world when an animation that holds the game ends (a move, a
// fade-out).
#pragma once

#include <list>

#include "core/Geometry.h"
#include "core/WideString.h"
#include "world/FogCircle.h"

class iBaseMapObject;
class iHero;
class iOwnCnst;
class iShip;

class iMapView {
public:
    virtual ~iMapView() = default;

    // ---- Loading: the renderer's set-up and the map's prerendered pictures.
    virtual void initRender() = 0;
    virtual void prewarmShaders() = 0;
    // A newly loaded map is prepared for rendering.
    virtual void onMapLoaded() = 0;
    // The map is no longer rendered; its animations are dropped.
    virtual void onMapUnloaded() = 0;
    virtual void renderPuzzleMap() = 0;
    virtual void renderBirdView() = 0;
    virtual void fullPrerender() = 0;

    // ---- World events.
    virtual void onDig(const iPoint& cell) = 0;
    // Fades the object out; when the fade ends, the view has the world remove it
    // (iGameWorld::RemoveMapObject). The object stays in the world until then.
    virtual void onDisapObject(iBaseMapObject* object) = 0;
    // Drops the object's picture at once; the caller removes the object.
    virtual void onDisapObjectSilently(iBaseMapObject* object) = 0;
    // The whole fog, or only the cells the circles touch.
    virtual void OnFogMapUpdated() = 0;
    virtual void OnFogMapUpdated(const std::list<FogCircle>& changes) = 0;
    // Starts the move animation with the sound; when it ends, the view runs the hero's
    // next step (iHero::Step).
    virtual void onHeroBeganMoving(iHero* hero, const iPoint& from, const iPoint& to, const iWideString& sound) = 0;
    // Moves the hero's picture between the cells without animation.
    virtual void OnHeroHiddenlyMoved(iHero* hero, const iPoint& from, const iPoint& to) = 0;
    virtual void OnHeroMovesChanged(iHero* hero, unsigned int oldMoves, unsigned int newMoves) = 0;
    virtual void onHeroStoppedMoving(iHero* hero) = 0;
    virtual void onHeroTeleported(iHero* hero, const iPoint& from, const iPoint& to) = 0;
    virtual void onOwnerableOwnerChanged(const iOwnCnst* cnst) = 0;
    // A hero or a ship joined the map of a started game (a hero hired, a ship bought):
    // it is drawn from then on. Those a map load brings are drawn with the map.
    virtual void onHeroAdded(iHero* hero) = 0;
    virtual void onShipAdded(iShip* ship) = 0;
    virtual void OnPassMapUpdated() = 0;

    // ---- What waits for the view.
    // A hero's step or an object's fade-out is being shown: the computer player's turn
    // and the map input wait until it has ended.
    virtual bool isPlayingBlockingAni() const = 0;
};
