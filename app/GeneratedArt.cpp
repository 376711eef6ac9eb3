#include "GeneratedArt.h"

#include "platform/FileUtils.h"

#ifndef VD_GENERATED_DIR
#define VD_GENERATED_DIR "generated"
#endif

void AddGeneratedResourceRoot() {
    platform::FileUtils::Instance().AddResourceRoot(platform::FileUtils::GeneratedRoot(VD_GENERATED_DIR));
}
