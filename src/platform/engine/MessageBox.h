// The engine's message box. There is no window to pop it up in, so each box is
// written to the log as an error in the engine group, "<title>: <text>", where tests
// record it. The "Assert error" box reports a broken expectation of the program by
// source file, function and line, and the program goes on.
#pragma once

#include <string>

namespace engine {

void MessageBox(const std::string& text, const std::string& title);

// "Assert error" with "<file> function:<function> line:<line>".
void AssertBox(const char* file, const char* function, int line);

}  // namespace engine

// The assertion box of the code it is written in, named by the function's own name.
#define ENGINE_ASSERT_BOX(function) ::engine::AssertBox(__FILE__, (function), __LINE__)
