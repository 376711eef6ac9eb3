// File access of the engine layer: the packaged resources (the bundled data folder),
// the application's writable folders and whole-file reads.
#pragma once

#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// An allocator whose construction without a value leaves the element as it is: a
// buffer a read is about to fill is not zero-filled first (a large map is megabytes).
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A whole file's bytes.
using FileBytes = std::vector<char, DefaultInitAllocator<char>>;

class FileUtils {
public:
    static FileUtils& Instance();

    // The bundled data folder: $VENDARIA_DATA when set, else the source tree's data/.
    const std::string& ResourceRoot() const { return m_resourceRoot; }
    void SetResourceRoot(std::string root);
    // A folder below the resource root searched before the root itself ("" for none).
    void SetResourceSubfolder(std::string subfolder);
    // Further folders searched, in the order added, for a resource found neither in
    // the subfolder nor in the root: the art generated into the build tree.
    void AddResourceRoot(std::string root);
    const std::vector<std::string>& ExtraResourceRoots() const { return m_extraRoots; }
    // The folder of the generated art: $VENDARIA_GENERATED when set, else fallback.
    static std::string GeneratedRoot(const std::string& fallback);
    // The path made absolute against the working folder and tidied ("a/./b/" gives
    // "<cwd>/a/b"), symbolic links kept; an absolute path is only tidied. Roots are
    // made absolute once at start-up, so that a later lookup or listing does not depend
    // on the working folder.
    static std::string AbsolutePath(const std::string& path);

    // An absolute path stays as it is; a relative one names a packaged resource and
    // resolves to the first existing candidate (subfolder first, then the root, then
    // the extra roots); the root's candidate when none exists.
    std::string FullPathForFilename(const std::string& path) const;
    bool IsFileExist(const std::string& fullPath) const;
    // The candidate FullPathForFilename would take when it is a regular file, asking
    // the system once per candidate; "" when there is none.
    std::string FindResourceFile(const std::string& path) const;

    // Reads the whole file; false when it cannot be read. An empty file reads as
    // true with no bytes.
    bool ReadWholeFile(const std::string& path, std::vector<char>& out) const;
    bool ReadWholeFile(const std::string& path, FileBytes& out) const;

    // Writable folders, each ending in '/', made on first use: documents (saved
    // games), library (private store) and logs. On the desktop they lie under
    // $XDG_DATA_HOME/vendaria (~/.local/share/vendaria); tests put them under a
    // temporary root with SetWritableRoot.
    std::string GetDocumentsPath() const;
    std::string GetLibraryPath() const;
    std::string GetLogPath() const;
    // The resource root with a trailing '/'.
    std::string GetBundlePath() const;
    void SetWritableRoot(std::string root);
    const std::string& WritableRoot() const { return m_writableRoot; }

    bool Exists(const std::string& fullPath) const;
    // Creates an empty file, or leaves an existing one as it is.
    bool Touch(const std::string& fullPath) const;
    // Removes a file or an empty folder; a folder with anything in it stays.
    bool RemoveFileOrEmptyFolder(const std::string& fullPath) const;

    // Whether a file that cannot be found is also shown in a message box (the log
    // always has it).
    void SetPopupNotify(bool notify) { m_popupNotify = notify; }
    bool IsPopupNotify() const { return m_popupNotify; }

    // Back to the start-up state (tests).
    void Reset();

private:
    FileUtils();
    std::string Folder(const char* name) const;

    std::string m_resourceRoot;
    std::string m_subfolder;
    std::vector<std::string> m_extraRoots;
    std::string m_writableRoot;
    bool m_popupNotify = true;
};

}  // namespace platform
