/*
 * Turns message boxes into error lines in the log, with assertion reports formatted first and sent
 * the same way.
 */
#include "platform/engine/MessageBox.h"

#include "platform/Log.h"

namespace engine {

void MessageBox(const std::string& text, const std::string& title) {
    ENGINE_LOG(logkit::LEVEL_ERROR, "%s: %s", title.c_str(), text.c_str());
}

void AssertBox(const char* file, const char* function, int line) {
    // A null file or function becomes empty text, because a std::string cannot be built from null.
    MessageBox(
        std::string(file ? file : "") + " function:" + (function ? function : "") + " line:" + std::to_string(line),
        "Assert error");
}

}  // namespace engine
