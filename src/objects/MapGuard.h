// A wandering guard: one stack of neutral creatures standing on a cell of the
// adventure map, met by the heroes who walk into it.
#pragma once

#include "core/Geometry.h"
#include "objects/MapObject.h"
#include "world/Army.h"

class iMapGuard : public iBaseMapObject {
public:
    IMPLEMENT_TYPE_AWARE(iMapGuard)

    // A guard of a stack whose creature is already decided.
    iMapGuard(const iPoint& pos, const iCreatGroup& creatures);
    ~iMapGuard() override;

    const iCreatGroup& Creatures() const { return m_creatures; }

protected:
    iCreatGroup m_creatures;
};
