/*
 * Defines the global gDebugMgr, initialised at compile time and therefore ready before any dynamic
 * initialiser runs.
 */
#include "mgr/DebugMgr.h"

constinit const DebugMgr gDebugMgr;
