// Where saved games live: the autosave, the quick save and the numbered slots of the
// save and load screen, all in the documents folder. The manager holds nothing; it
// builds paths and lists the slots the folder holds now.
//
// A numbered slot is a file named exactly "save<n>.hsx", n a decimal of 1 or more
// without leading zeros, so that each slot has one file name and the name built for a
// slot is the one listed for it ("save01.hsx", "save0.hsx" and "save1.hsx.bak" are no
// slots). The autosave and the quick save never count as slots.
#pragma once

#include <vector>

#include "core/WideString.h"

class SaveManager {
public:
    struct saveSlot {
        int slot = 0;
        iWideString path;
    };

    iWideString getAutosavePath() const;
    iWideString getQuickSavePath() const;
    // The file of slot n. Slots are numbered from 1; any other number has no file and
    // gives the empty path, with a warning, which every save and load refuses.
    iWideString getSlotPath(int slot) const;
    // The slots the documents folder holds, ascending by number (10 after 9), through
    // the shared file lister, whose earlier results go.
    std::vector<saveSlot> getAllSlots() const;
    // The smallest number from 1 up that no slot uses.
    int getFirstFreeSlot() const;

    // The slot number a file name stands for; 0 when it names no slot.
    static int SlotNumberOf(const iWideString& fileName);
};

// True when the first slot's number is lower.
bool SortSlot(const SaveManager::saveSlot& first, const SaveManager::saveSlot& second);

extern SaveManager gSaveManager;
