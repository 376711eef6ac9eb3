/*
 * Defines the program-wide switches, constant-initialised so static set-up elsewhere can read
 * them.
 */
#include "core/DebugMgr.h"

constinit const DebugMgr gDebugMgr;
