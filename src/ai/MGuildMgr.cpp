/*
 * Collects raw pointers to a castle's finished guilds at construction and again on each Update,
 * and joins their spell lists on request. A guild built later shows up only after the next Update.
 */
#include "ai/MGuildMgr.h"

#include "objects/Castle.h"
#include "objects/CtlCnstKinds.h"

iMGuildMgr::iMGuildMgr(iCastle* castle) : m_pOwner(castle ? castle->OwnerPlayer() : nullptr), m_pCastle(castle) {
    Update();
}

void iMGuildMgr::Update() {
    m_guilds.clear();
    if (!m_pCastle) return;
    for (const auto& cnst : m_pCastle->Cnsts().Items()) {
        auto* guild = dynamic_cast<iMGuildCtlCnst*>(cnst.get());
        if (guild && guild->IsBuilt()) m_guilds.push_back(guild);
    }
}

void iMGuildMgr::GetSpells(std::vector<uint16_t>& spells) const {
    spells.clear();
    for (const iMGuildCtlCnst* guild : m_guilds)
        spells.insert(spells.end(), guild->Spells().begin(), guild->Spells().end());
}
