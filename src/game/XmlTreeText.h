// The text of a UTF-8 document of the XML library's tree, exactly as the library's
// formatted output gives it (declaration, two spaces of indentation a level up to the
// library's 30 levels, no indentation inside an element that holds text or character
// data, the same escapes and the same splitting of "]]>" in character data), written
// straight into a string. The library's own writer passes every piece through its
// buffers and copies it several times; a save is nearly all character data and
// attributes, which this copies once.
//
// Only what the map and save writer builds is written: elements without namespaces,
// attributes holding text, text, comments and character data. For a tree holding
// anything else it gives false, and the library's writer is the one to use.
#pragma once

#include <string>

struct _xmlDoc;

// Appends the document's text to out; false, with out as it was, for a tree holding
// what is not written here or a declaration it does not write.
bool AppendFormattedXml(const _xmlDoc* doc, std::string& out);
