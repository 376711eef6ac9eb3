// X window dumps (the XWD files of xwd and of Xvfb's -fbdir screen) read into RGBA, so
// a test can look at what an X server shows. Only the kind a true-colour screen gives
// is read: Z pixmaps of 24 or 32 bits a pixel with 8-bit colour masks.
#pragma once

#include <string>

#include "platform/render/Image.h"

namespace testing_support {

// False, with the reason in *why, for a file that is missing, cut short or of
// another kind.
bool ReadXwd(const std::string& path, render::Image& image, std::string* why = nullptr);

}  // namespace testing_support
