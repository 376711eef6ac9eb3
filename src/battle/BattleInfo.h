// The two sides of a battle. The object or hero that starts a fight builds it and
// hands it on; the engine and the driver keep copies of the two pointers, and Cleanup
// on any one copy deletes the sides for all of them.
#pragma once

class iBattleMember;

class iBattleInfo {
public:
    // No sides, as the engine holds it until a battle begins.
    iBattleInfo() = default;
    // Takes both sides and prepares them: the assaulter against the defender first.
    iBattleInfo(iBattleMember* assaulter, iBattleMember* defender);

    // Deletes the assaulter, then the defender, and forgets both.
    void Cleanup();

    iBattleMember* assaulter = nullptr;
    iBattleMember* defender = nullptr;
};
