/*
 * Turns timestamps and creature counts into display text. Month names, quantity words and creature
 * names come from gTextMgr at each call, so the result follows the current language.
 */
#include "core/TextHelpers.h"

#include "core/EnumNames.h"
#include "core/TextMgr.h"

namespace {

std::tm LocalTime(std::time_t timestamp) {
    std::tm local{};
    localtime_r(&timestamp, &local);
    return local;
}

iWideString MonthName(int month) {
    // tm_mon counts from 0, so January is 0 and December 11.
    if (month < 0 || month >= MONTH_COUNT) return dummy;
    return gTextMgr[MONTH_ID[month]];
}

}  // namespace

iWideString FormatDate(std::time_t timestamp, bool withTime) {
    const std::tm t = LocalTime(timestamp);
    if (withTime)
        return iFormat(L"%d %s %d %d:%02d", t.tm_mday, MonthName(t.tm_mon), t.tm_year + 1900, t.tm_hour, t.tm_min);
    // tm_year counts from 1900: a stored 124 prints as 2024.
    return iFormat(L"%d %s %d", t.tm_mday, MonthName(t.tm_mon), t.tm_year + 1900);
}

iWideString FormatDateDM(std::time_t timestamp, bool withTime) {
    const std::tm t = LocalTime(timestamp);
    if (withTime) return iFormat(L"%d %s %d:%02d", t.tm_mday, MonthName(t.tm_mon), t.tm_hour, t.tm_min);
    return iFormat(L"%d %s", t.tm_mday, MonthName(t.tm_mon));
}

iWideString CreatQuant2Text(int32_t count, int32_t vision) {
    if (vision == VL_BASIC) {
        // Exclusive upper bounds, ascending: 4 gives index 0, 5 gives 1, 499 gives 6, and 500 or
        // more keeps the last word.
        static constexpr int32_t kBelow[QUANT_COUNT - 1] = {5, 10, 20, 50, 100, 250, 500};
        int q = QUANT_COUNT - 1;
        for (int i = 0; i < QUANT_COUNT - 1; ++i) {
            if (count < kBelow[i]) {
                q = i;
                break;
            }
        }
        return gTextMgr[QUANT_ID[q]];
    }
    if (vision == VL_EXPERT) return FormatNumber(count, false);
    return iWideString(L"?");
}

iWideString CreatGroup2Text(CREATURE_TYPE type, int32_t count, int32_t vision) {
    return CreatQuant2Text(count, vision) + iWideString(L" ") + gTextMgr.GetCreatureName(type, 3);
}
