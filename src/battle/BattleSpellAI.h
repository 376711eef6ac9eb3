// The battle AI's choice of a spell for the hero of the side whose stack has the turn.
// Every combat spell the hero knows and can pay for is tried on every target the
// spell's mode allows (one group, a covered area for each centre, all valid targets,
// or a summon), each try is scored by the value function of the spell's class, and the
// single best spell and aim over all tries is cast. Only six classes have a value
// function; the AI never casts the others. Its reasoning goes to the debug log.
#pragma once

#include <cstdint>
#include <vector>

class iBattleEngine;
class iBattleGroup;
class iBattleMember;
class iCombatSpell;
class iHero;

// What a value function may weigh besides the targets.
struct iCasterMagic;

struct BattleStateDesc {
    iHero* hero = nullptr;                // the casting side's hero
    const iCombatSpell* spell = nullptr;  // the spell being valued
    // The hero's casting of that spell (CasterMagicOf), when the caller has it: the
    // estimates of each target read it instead of asking the hero again.
    const iCasterMagic* magic = nullptr;
    iBattleMember* member = nullptr;  // the casting side
    int32_t enemyPower = 0;           // ArmyPower of the other side
    int32_t ownPower = 0;             // ArmyPower of the casting side
};

// The worth of casting the spell of the context on the targets; never below 0.
using ProcessSpellValueFunc = int32_t (*)(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc);

// By the spell's class: DAMAGE, RESURRECT, SUMMON, BLIND, DISPEL and CURE; null for
// the others and for no spell.
ProcessSpellValueFunc GetProcessSpellValueFunc(const iCombatSpell* spell);

// The damage the hero's spell does to each target, weighted by the kind of target; a
// target of the casting side counts ten times against the cast.
int32_t ProcessSpellValue_Damage(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc);
// The hit points brought back, at most what each group has lost.
int32_t ProcessSpellValue_Resurrect(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc);
// The hit points of the summoned stack, less worth the stronger the own army already is
// and none when it is more than twice as strong as the enemy's.
int32_t ProcessSpellValue_Summon(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc);
// Half the hit points of every target not yet blinded.
int32_t ProcessSpellValue_Blind(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc);
// The hit points of a blinded target, a third of those of a target with only harmful
// spells on it.
int32_t ProcessSpellValue_Dispel(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc);
// Twice the healing the top creature can take, and a blinded target's hit points.
int32_t ProcessSpellValue_Cure(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc);

// An amount of damage weighted by the target: more for shooters with shots and for
// fliers, a quarter for a dead or blinded group.
int32_t CalcTargetDmgValue(const iBattleGroup* group, int32_t value);

// For the stack whose turn it is: casts the best spell of its side's hero through the
// engine, when any is worth something. True when the engine cast it: a refused cast
// leaves the stack its turn.
bool ProcessSpellCastAI(iBattleEngine& engine);
