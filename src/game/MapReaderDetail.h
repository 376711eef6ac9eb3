// What the map reader's source files share: its log groups and the tests of paths.
#pragma once

#include <string_view>

#include "core/WideString.h"

namespace mapreader {

// The reader's own messages.
inline constexpr const char* kGroup = "map_loading";
// What is wrong with a record of the file, where players see it.
inline constexpr const char* kRecordGroup = "vd";
// The refusal of a file whose objects have no map to stand on, after the file's name.
inline constexpr const char* kNoMapSize = "the file gives no map size (no MapHeader with a MapSize); it is refused";

// The first letter of the path's section ('H' for "Map.Heroes..."), or 0 for the root
// and paths outside "Map".
inline wchar_t SectionLetter(std::wstring_view path) {
    return path.size() > 4 && path.substr(0, 4) == std::wstring_view(L"Map.") ? path[4] : L'\0';
}

// Whether the path is the element or lies inside it; rest is then the path below it,
// empty for the element itself. Only a whole name matches: "Map.Heroes.Hero" is not
// below "Map.Heroes.Her". The rest is written into the string's own buffer, so a
// reader that keeps one for every element allocates nothing.
inline bool Below(const iWideString& path, std::wstring_view element, iWideString& rest) {
    const std::wstring_view self = path.View();
    if (self.size() < element.size() || self.substr(0, element.size()) != element) return false;
    if (self.size() > element.size() && self[element.size()] != L'.') return false;
    rest.Truncate(0);
    if (self.size() > element.size()) rest.Append(self.substr(element.size() + 1));
    return true;
}

}  // namespace mapreader
