/*
 * Holds the one shared set of search counters, built on first use.
 */
#include "ai/SearchStats.h"

iAiSearchStats& iAiSearchStats::Instance() {
    static iAiSearchStats stats;
    return stats;
}
