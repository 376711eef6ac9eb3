#include "support/RenderScenes.h"

namespace testing_support {

std::string RenderPicturePath(const std::string& name) {
    return std::string(VD_TEST_OUTPUT_DIR) + "/render/" + name + ".png";
}

bool SaveRenderPicture(const render::Image& picture, const std::string& name) {
    return render::WritePng(RenderPicturePath(name), picture);
}

}  // namespace testing_support
