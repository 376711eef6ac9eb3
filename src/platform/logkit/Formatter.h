// Turns a record into the text line that a target writes.
#pragma once

#include <string>

#include "platform/Log.h"

namespace logkit {

class Formatter {
public:
    virtual ~Formatter() = default;
    // The whole line, line feed included.
    virtual std::string Format(const Record& record) const = 0;
};

// The layout compilers use for diagnostics, so editors can jump to the call site:
// "file:line: level: {group} message\n". No time of day.
class FormatterGCC : public Formatter {
public:
    std::string Format(const Record& record) const override;
};

}  // namespace logkit
