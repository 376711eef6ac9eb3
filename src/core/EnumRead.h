// Reading enumerated values from files: a name is looked up in its table; text that
// names nothing is read as a decimal number after a warning in the reader's group.
// Writing them back: a value is written as its name, one outside the table as its
// number, after a warning in the writer's group, so nothing is lost either way.
#pragma once

#include <iterator>
#include <optional>

#include "core/WideString.h"

// The plain rule: checks no range.
int ReadEnumValue(const iWideString* table, unsigned rows, const iWideString& text, const char* group, const char* file,
                  int line);

// The rule for values used as indexes: a value outside 0 .. limit - 1 gives no value,
// with a warning in the same group.
std::optional<int> ReadEnumIndex(const iWideString* table, unsigned rows, const iWideString& text, const char* group,
                                 unsigned limit, const char* file, int line);

// Checks a number read from a file before it indexes a table of limit rows.
std::optional<int> CheckIndex(int value, unsigned limit, const iWideString& text, const char* group, const char* file,
                              int line);

// The value's name; a value outside 0 .. rows - 1 gives its decimal number.
iWideString EnumNameOrNumber(const iWideString* table, unsigned rows, int value, const char* group, const char* file,
                             int line);

#define ENUM_VALUE(table, text, group) \
    ReadEnumValue((table), static_cast<unsigned>(std::size(table)), (text), (group), __FILE__, __LINE__)
#define ENUM_INDEX(table, text, group)                                               \
    ReadEnumIndex((table), static_cast<unsigned>(std::size(table)), (text), (group), \
                  static_cast<unsigned>(std::size(table)), __FILE__, __LINE__)
#define ENUM_INDEX_IN(table, text, group, limit)                                                                   \
    ReadEnumIndex((table), static_cast<unsigned>(std::size(table)), (text), (group), static_cast<unsigned>(limit), \
                  __FILE__, __LINE__)
#define CHECK_INDEX(value, limit, text, group) \
    CheckIndex((value), static_cast<unsigned>(limit), (text), (group), __FILE__, __LINE__)
#define ENUM_NAME(table, value, group) \
    EnumNameOrNumber((table), static_cast<unsigned>(std::size(table)), (value), (group), __FILE__, __LINE__)
