// The built mage guilds of a castle, in the castle's order, and the spells they offer
// together; a computer hero weighs a castle's lessons by them.
#pragma once

#include <cstdint>
#include <vector>

class iCastle;
class iMGuildCtlCnst;
class iPlayer;

class iMGuildMgr {
public:
    explicit iMGuildMgr(iCastle* castle);

    void Update();
    // The list becomes the spells of every guild, guild by guild in the order each
    // offers them; a spell two guilds offer comes twice.
    void GetSpells(std::vector<uint16_t>& spells) const;

    const std::vector<iMGuildCtlCnst*>& Guilds() const { return m_guilds; }
    iPlayer* Owner() const { return m_pOwner; }

private:
    iPlayer* m_pOwner;  // the castle's owner; not owned
    iCastle* m_pCastle;
    std::vector<iMGuildCtlCnst*> m_guilds;
};
