// Army power, the computer player's measure of an army's strength: the sum over its
// stacks of the count times the creature's power index. An empty stack, and one whose
// type names no creature, adds nothing.
#pragma once

#include <cstdint>

class iArmy;
class iCreatGroup;

int64_t GroupPower(const iCreatGroup& group);
int64_t ArmyPower(const iArmy& army);
// The power kept within 0 .. UINT32_MAX: the flood and the danger map compare powers as
// unsigned 32-bit numbers.
uint32_t PowerU32(int64_t power);
