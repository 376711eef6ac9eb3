/*
 * Appends the line feed that Format's contract includes to FormatLine's text.
 */
#include "platform/logkit/Formatter.h"

namespace logkit {

std::string FormatterGCC::Format(const Record& record) const {
    std::string line = FormatLine(record);
    line += '\n';
    return line;
}

}  // namespace logkit
