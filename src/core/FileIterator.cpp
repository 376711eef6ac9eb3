/*
 * Turns a base folder number into a folder name or path, has the host list the matching files, and
 * keeps a file name and full path for each match in a list that callers read afterwards.
 */
#include "core/FileIterator.h"

#include <string>

#include "core/Log.h"
#include "platform/FileUtils.h"
#include "platform/Host.h"

FileIterator gFileIterator;

iWideString FileIterator::GetBasePath(int dir) {
    const platform::FileUtils& files = platform::FileUtils::Instance();
    switch (dir) {
        case IBD_DOCUMENTS:
            return iWideString(files.GetDocumentsPath());
        case IBD_LIBRARY:
            return iWideString(files.GetLibraryPath());
        case IBD_BUNDLE:
            return iWideString(files.GetBundlePath());
        case IBD_LOG:
            return iWideString(files.GetLogPath());
        default:
            return iWideString();
    }
}

void FileIterator::Iterate(const iWideString& folder, const iWideString& pattern, int dir, bool append) {
    // Clearing comes before the base is chosen and the host is asked, so without append an unknown
    // base or a host that gives no list leaves the results empty instead of holding the earlier
    // ones.
    if (!append) m_results.clear();
    iWideString where;
    switch (dir) {
        case IBD_DOCUMENTS:
            where = iWideString(L"save") + folder;
            break;
        case IBD_LIBRARY:
            where = iWideString(L"store") + folder;
            break;
        case IBD_LOG:
            where = iWideString(L"log") + folder;
            break;
        case IBD_BUNDLE:
            where = GetBasePath(IBD_BUNDLE) + folder + iWideString(L"/") + pattern;
            break;
        default:
            return;
    }
    const auto paths = platform::CurrentHost().Glob(where.toUTF().Std(), pattern.toUTF().Std());
    if (!paths) return;
    for (const std::string& path : *paths) {
        const iWideString fullpath(path);
        const size_t slash = path.rfind('/');
        // The name starts after the last slash: "save/a.dat" gives "a.dat", and a path without a
        // slash is its own name.
        const iWideString filename(slash == std::string::npos ? path : path.substr(slash + 1));
        LOG_DEBUG("vd", "iteration fullpath: %s", fullpath);
        LOG_DEBUG("vd", "iteration filename: %s", filename);
        m_results.push_back({filename, fullpath});
    }
}
