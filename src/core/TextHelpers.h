// Date and army-size texts built from the localised texts.
#pragma once

#include <ctime>

#include "core/Enums.h"
#include "core/Helpers.h"
#include "core/WideString.h"

// "%d %s %d" (day, month, year), with " %d:%02d" (hour, minute) when withTime.
iWideString FormatDate(std::time_t timestamp, bool withTime);
// "%d %s" (day, month), with " %d:%02d" when withTime.
iWideString FormatDateDM(std::time_t timestamp, bool withTime);

// The count as a player sees it: quantity words at vision 1, a number at vision 2,
// "?" otherwise.
iWideString CreatQuant2Text(int32_t count, int32_t vision);
// The count as seen, a blank and the creature's name.
iWideString CreatGroup2Text(CREATURE_TYPE type, int32_t count, int32_t vision);
