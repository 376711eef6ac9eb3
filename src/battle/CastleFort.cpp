#include "battle/CastleFort.h"

iCastleFort::iCastleFort() {
    for (int32_t i = 0; i < ET_COUNT; ++i) m_elements[i].elementType = static_cast<ElementType>(i);
}

void iCastleFort::SetTurret(ElementType tower, bool turret) {
    iElement& element = m_elements[tower];
    element.hasTurret = turret;
    if (element.elementState != ES_DESTROYED) element.elementState = turret ? ES_ACTIVE : ES_INTACT;
}

bool iCastleFort::HasWalls() const {
    for (ElementType wall : {ET_WALL_1, ET_WALL_3, ET_WALL_8, ET_WALL_10})
        if (m_elements[wall].elementState != ES_DESTROYED) return true;
    return false;
}

bool iCastleFort::HasTarget() const {
    if (HasWalls()) return true;
    if (m_elements[ET_GATE].elementState != ES_DESTROYED) return true;
    for (ElementType tower : TURRET_TOWERS) {
        const iElement& element = m_elements[tower];
        if (element.hasTurret && element.elementState != ES_DESTROYED) return true;
    }
    return false;
}
