#include "world/TreasureVariants.h"

iTrVarCtr::Item::~Item() = default;

void iTrVarCtr::AddVariant(uint32_t chance) {
    m_items.emplace_back(chance);
}
