/*
 * Keeps, for each thread, the path of the file being read and the log prefix made from it.
 * iRecordFile sets both for its lifetime, and RefuseRecordNumber starts its warning with the
 * prefix.
 */
#include "core/RecordFile.h"

namespace {

// One read at a time runs on a thread; the game reads on its one thread.
struct ReadState {
    iWideString path;
    iWideString prefix;
};

ReadState& State() {
    thread_local ReadState state;
    return state;
}

void Name(const iWideString& path) {
    ReadState& state = State();
    state.path = path;
    // Built on naming so that Prefix can return a reference; the text behind that reference
    // changes with the next naming.
    state.prefix = path.Empty() ? iWideString() : path + iWideString(L": ");
}

}  // namespace

// The old path is saved before Name overwrites it, so nested objects must end in reverse order to
// restore the right one.
iRecordFile::iRecordFile(const iWideString& path) : m_previous(State().path) {
    Name(path);
}

iRecordFile::~iRecordFile() {
    Name(m_previous);
}

const iWideString& iRecordFile::Prefix() {
    return State().prefix;
}

void RefuseRecordNumber(const iWideString& text, int64_t lo, int64_t hi, int64_t fallback, const wchar_t* taken,
                        const iWideString& what, const char* file, int line) {
    if (taken) {
        vdlog::Log(file, line, logkit::LEVEL_WARN, "vd", "%s%s %s out of %lld to %lld: %s taken", iRecordFile::Prefix(),
                   what, text, static_cast<long long>(lo), static_cast<long long>(hi), taken);
    } else {
        vdlog::Log(file, line, logkit::LEVEL_WARN, "vd", "%s%s %s out of %lld to %lld: %lld taken",
                   iRecordFile::Prefix(), what, text, static_cast<long long>(lo), static_cast<long long>(hi),
                   static_cast<long long>(fallback));
    }
}
