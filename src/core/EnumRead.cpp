/*
 * Converts between enumerated values and their names in a table, reading an unknown name as a
 * decimal number and writing an unnamed value as its digits, with a warning that carries the
 * caller's file and line; the index reader chains the plain reader and the range check.
 */
#include "core/EnumRead.h"

#include "core/EnumNames.h"
#include "core/Helpers.h"
#include "core/Log.h"

int ReadEnumValue(const iWideString* table, unsigned rows, const iWideString& text, const char* group, const char* file,
                  int line) {
    const int value = FindStr(table, rows, text);
    if (value != -1) return value;
    vdlog::Log(file, line, logkit::LEVEL_WARN, group, "invalid array value: %s, assigning int value", text);
    return text.GetInt(10);
}

std::optional<int> CheckIndex(int value, unsigned limit, const iWideString& text, const char* group, const char* file,
                              int line) {
    // The sign is tested first because a negative value cast to unsigned would become a huge
    // number. A limit of 0 rejects every value.
    if (value >= 0 && static_cast<unsigned>(value) < limit) return value;
    vdlog::Log(file, line, logkit::LEVEL_WARN, group, "value out of range: %s (%d not in 0..%d), skipped", text, value,
               static_cast<int>(limit) - 1);
    return std::nullopt;
}

std::optional<int> ReadEnumIndex(const iWideString* table, unsigned rows, const iWideString& text, const char* group,
                                 unsigned limit, const char* file, int line) {
    // With four rows and a limit of 4, the text "7" warns twice: first because it names nothing,
    // then because 7 is outside 0..3.
    return CheckIndex(ReadEnumValue(table, rows, text, group, file, line), limit, text, group, file, line);
}

iWideString EnumNameOrNumber(const iWideString* table, unsigned rows, int value, const char* group, const char* file,
                             int line) {
    if (value >= 0 && static_cast<unsigned>(value) < rows) return table[value];
    vdlog::Log(file, line, logkit::LEVEL_WARN, group, "value %d has no name (not in 0..%d), written as its number",
               value, static_cast<int>(rows) - 1);
    return sh_int(value);
}
