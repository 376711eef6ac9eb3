/*
 * Builds the paths of save files in the documents folder and turns the file names found there back
 * into slot numbers. SlotNumberOf alone decides which names count as slots; getAllSlots sorts
 * those it accepts, and getFirstFreeSlot relies on that order.
 */
#include "game/SaveManager.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "core/FileIterator.h"
#include "core/Log.h"

SaveManager gSaveManager;

namespace {

iWideString DocumentsFolder() {
    // The formats below put the file name straight after this text, so the folder must end with
    // its separator.
    return FileIterator::GetBasePath(FileIterator::IBD_DOCUMENTS);
}

}  // namespace

iWideString SaveManager::getAutosavePath() const {
    return iFormat(L"%sautosave.hsx", DocumentsFolder());
}

iWideString SaveManager::getQuickSavePath() const {
    return iFormat(L"%squicksave.hsx", DocumentsFolder());
}

iWideString SaveManager::getSlotPath(int slot) const {
    if (slot < 1) {
        LOG_WARN("vd", "there is no save slot %d: slots are numbered from 1", slot);
        return iWideString();
    }
    return iFormat(L"%ssave%d.hsx", DocumentsFolder(), slot);
}

int SaveManager::SlotNumberOf(const iWideString& fileName) {
    constexpr std::wstring_view kPrefix = L"save";
    constexpr std::wstring_view kSuffix = L".hsx";
    const std::wstring_view name = fileName.View();
    // The "<=" also rejects "save.hsx", so digits is never empty and front() is valid.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return 0;
    const std::wstring_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // Two names for one slot would make it appear twice and be saved under one only.
    if (digits.front() == L'0') return 0;
    int number = 0;
    for (const wchar_t c : digits) {
        if (c < L'0' || c > L'9') return 0;
        const int digit = c - L'0';
        // Tested before multiplying, so number cannot overflow. With a 32-bit int, 214748364 may
        // still take a 7 but not an 8.
        if (number > (std::numeric_limits<int>::max() - digit) / 10) return 0;
        number = number * 10 + digit;
    }
    return number;
}

std::vector<SaveManager::saveSlot> SaveManager::getAllSlots() const {
    gFileIterator.Iterate(iWideString(), iWideString(L"save*.hsx"), FileIterator::IBD_DOCUMENTS, false);
    std::vector<saveSlot> slots;
    for (const FileIterator::iterationResult& file : gFileIterator) {
        const int number = SlotNumberOf(file.filename);
        // The pattern also matches names such as "save01.hsx", which are dropped here.
        if (number == 0) continue;
        slots.push_back({number, file.fullpath});
    }
    std::sort(slots.begin(), slots.end(), SortSlot);
    return slots;
}

int SaveManager::getFirstFreeSlot() const {
    // With slots 1, 2 and 4, free rises to 3 and the loop stops at 4; with no slots it stays 1.
    int free = 1;
    // Ascending, so one pass finds the first gap.
    for (const saveSlot& slot : getAllSlots()) {
        if (slot.slot == free) {
            ++free;
        } else if (slot.slot > free) {
            break;
        }
    }
    return free;
}

bool SortSlot(const SaveManager::saveSlot& first, const SaveManager::saveSlot& second) {
    return first.slot < second.slot;
}
