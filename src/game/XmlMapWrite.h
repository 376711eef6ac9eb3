// The map and save writer: the whole adventure world as one document of the map and
// save format (root "Map", file version 38), written the same way whether the game
// began from a map or from a save. The sections of the world as a whole are written
// here; each object fills its own element through its record (WriteToXML). Nothing
// of the world changes.
#pragma once

#include <cstdint>

#include "core/WideString.h"

class iGameWorld;
class XmlBuilder;

// Writes the document to the file, replacing it only once the whole file is written.
// False when the file could not be written; the previous file is then kept as it was.
bool xmlMapWrite(const iGameWorld& world, const iWideString& path);

// The document into a fresh builder, "SaveTime" given (seconds since 1970 UTC).
void WriteMapDocument(XmlBuilder& builder, const iGameWorld& world, uint32_t saveTime);
