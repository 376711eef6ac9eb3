// What both battle drivers do when a battle ends with an outcome a human takes part in:
// the win or lose sound for the player at the screen, and the result dialog.
#pragma once

#include <memory>

class Callback;
class iBattleEngine;
struct iBattleResult;

// A winner and a loser were decided. A battle left unfinished (the game is left during
// it) has neither.
bool HasOutcome(const iBattleResult& result);

// "battle/combat_win" when the winner belongs to the player at the screen, else
// "battle/combat_lose"; nothing without a winner.
void PlayBattleResultSound(const iBattleResult& result);

// Opens the result dialog on the result and the engine, with the callback (none: the
// dialog closes with no follow-up), and stops the music.
void ShowBattleResult(const iBattleResult& result, const iBattleEngine& engine, std::unique_ptr<Callback> onClosed);
