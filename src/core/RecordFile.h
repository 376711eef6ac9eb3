// The map or saved game whose records are being read, and the checks of the numbers
// in them. A player told that a value was refused must also learn which of his files
// holds it, so the refusals of records name the file: the map reader names it for the
// length of a read (iRecordFile), and a record's reading asks for it wherever it runs.
// Outside a read no file is named and the refusals say nothing of one.
#pragma once

#include <cstdint>

#include "core/Log.h"
#include "core/WideString.h"

class iRecordFile {
public:
    // Names the file until this goes; the file named before comes back then.
    explicit iRecordFile(const iWideString& path);
    ~iRecordFile();
    iRecordFile(const iRecordFile&) = delete;
    iRecordFile& operator=(const iRecordFile&) = delete;

    // "<path>: " during a read, empty outside one: the start of a refusal's line.
    static const iWideString& Prefix();

private:
    iWideString m_previous;
};

// A refusal in a record: one warning line in group "vd" that names the file first.
#define LOG_RECORD_WARN(format, ...) LOG_WARN("vd", "%s" format, iRecordFile::Prefix(), __VA_ARGS__)

// Logs the refusal of a record's number; ReadRecordNumber's warning.
void RefuseRecordNumber(const iWideString& text, int64_t lo, int64_t hi, int64_t fallback, const wchar_t* taken,
                        const iWideString& what, const char* file, int line);

// A whole number of a record within lo .. hi. The text's number when it lies there;
// otherwise fallback, with the warning "<file>: <what> <text> out of <lo> to <hi>:
// <taken> taken", where taken is the fallback's number unless a description of it is
// given ("a random count") and what is formatted from its arguments only then. A text
// without digits reads as 0, as every number of a record does.
template <class... A>
int64_t ReadRecordNumber(const iWideString& text, int64_t lo, int64_t hi, int64_t fallback, const wchar_t* taken,
                         const char* file, int line, const wchar_t* what, const A&... args) {
    const int64_t value = text.GetInt64(10);
    if (value >= lo && value <= hi) return value;
    RefuseRecordNumber(text, lo, hi, fallback, taken, iFormat(what, args...), file, line);
    return fallback;
}

#define RECORD_NUMBER(text, lo, hi, fallback, ...) \
    ReadRecordNumber((text), (lo), (hi), (fallback), nullptr, __FILE__, __LINE__, __VA_ARGS__)
#define RECORD_NUMBER_OR(text, lo, hi, fallback, taken, ...) \
    ReadRecordNumber((text), (lo), (hi), (fallback), (taken), __FILE__, __LINE__, __VA_ARGS__)
