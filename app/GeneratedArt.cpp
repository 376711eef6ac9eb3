#include "GeneratedArt.h"

#include "platform/FileUtils.h"

#ifndef VD_GENERATED_DIR
#define VD_GENERATED_DIR "generated"
#endif

void AddGeneratedResourceRoot() {
    using platform::FileUtils;
    // A relative $VENDARIA_GENERATED is taken from the folder the run started in.
    FileUtils::Instance().AddResourceRoot(FileUtils::AbsolutePath(FileUtils::GeneratedRoot(VD_GENERATED_DIR)));
}
