/*
 * Builds a layout's path from its base name, the device's idiom and the shape of the design
 * resolution.
 */
#include "ui/ResourceNaming.h"

#include "platform/engine/Director.h"

namespace {

bool Portrait() {
    const engine::Size& window = engine::Director::Instance().DesignSize();
    return window.width < window.height;
}

}  // namespace

iWideString constructLayoutName(const iWideString& name, bool byIdiom, bool byOrientation, bool withSuffixes,
                                const DeviceMgr& device) {
    const bool large = device.InterfaceIdiom() == DeviceMgr::kIdiomLargeScreen;
    const bool portrait = Portrait();
    iWideString path = iWideString(kLayoutFolder) + iWideString(L"/");
    path = path + iWideString(!byIdiom ? L"all/" : large ? L"pc/" : L"iphone/");
    path = path + iWideString(!byOrientation ? L"any/" : portrait ? L"v/" : L"h/");
    path = path + name;
    // On a landscape phone with every flag set, "dialog/a" becomes
    // "layouts/iphone/h/dialog/a-h-iphone.xml". A suffix needs both this flag and the flag of its
    // own folder.
    if (withSuffixes) {
        if (byOrientation) path = path + iWideString(portrait ? L"-v" : L"-h");
        if (byIdiom) path = path + iWideString(large ? L"-pc" : L"-iphone");
    }
    return path + iWideString(kLayoutExtension);
}
