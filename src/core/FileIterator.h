// Lists files by pattern in the application's folders, through the host's "glob".
#pragma once

#include <vector>

#include "core/WideString.h"

class FileIterator {
public:
    enum IterationBaseDir : int {
        IBD_DOCUMENTS = 0,  // saved games; "save" to the host
        IBD_LIBRARY = 1,    // the private store; "store" to the host
        IBD_BUNDLE = 2,     // the resources; the host gets the full path
        IBD_LOG = 3,        // "log" to the host
    };

    struct iterationResult {
        iWideString filename;  // the last component of the path
        iWideString fullpath;
    };

    // The folder of a base, ending in a separator; empty for any other value.
    static iWideString GetBasePath(int dir);

    // Adds the files of the subfolder `folder` of a base folder that match `pattern`
    // ("*" for any run of characters), in the host's order, after clearing the list
    // unless `append` is set. The subfolder follows the base's host name directly, with
    // no separator between them. A host without the method adds nothing.
    void Iterate(const iWideString& folder, const iWideString& pattern, int dir, bool append);

    const std::vector<iterationResult>& Results() const { return m_results; }
    size_t size() const { return m_results.size(); }
    const iterationResult& operator[](size_t i) const { return m_results[i]; }
    auto begin() const { return m_results.begin(); }
    auto end() const { return m_results.end(); }
    void Clear() { m_results.clear(); }

private:
    std::vector<iterationResult> m_results;
};

// The list of the last listing stays here until the next one.
extern FileIterator gFileIterator;
