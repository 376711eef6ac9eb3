// File names of the interface's resources for the running device. Callers name a
// layout, a sprite sheet or a texture by its base name ("dialog/dialog-yes-no",
// "sprites/ipad"); these functions add the variant the device needs: the interface
// idiom (large screen "pc/", phone "iphone/"), the orientation of the window (a
// square one is landscape) and the HD sheets. None has side effects.
#pragma once

#include "core/WideString.h"
#include "resources/DeviceMgr.h"
#include "resources/TextureMgr.h"  // constructPlistName, constructTextureName

// Where the layouts lie under the resource root, and their file extension.
inline constexpr const wchar_t* kLayoutFolder = L"layouts";
inline constexpr const wchar_t* kLayoutExtension = L".xml";

// "layouts/", then "pc/" or "iphone/" by the idiom ("all/" unless byIdiom), then "v/"
// for a window narrower than high or "h/" ("any/" unless byOrientation), the base
// name, and with suffixes "-v" or "-h" (only by orientation) and "-pc" or "-iphone"
// (only by idiom), then ".xml". The orientation is that of the design resolution.
iWideString constructLayoutName(const iWideString& name, bool byIdiom, bool byOrientation, bool withSuffixes,
                                const DeviceMgr& device = gDeviceMgr);
