// The PNG writer of the build-time art tools: 8-bit RGBA pictures, as libpng writes
// them, with the fastest compression (flat placeholder art compresses well anyway).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Pixels row by row, top first, each 0xAABBGGRR so that memory holds R, G, B, A.
// False, with why in *error, when the file cannot be written.
bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
                  std::string* error);

}  // namespace tools
