/*
 * Builds the one shared view on the first call and returns it after that.
 */
#include "platform/engine/GLView.h"

namespace engine {

GLView& GLView::Shared() {
    static GLView view;
    return view;
}

}  // namespace engine
