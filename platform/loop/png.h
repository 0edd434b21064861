// PNG files of rendered frames. Encoding is slow (a tenth of a second or more for a full frame):
// call it only on the frames a screenshot is due, never on the play path.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace gs {

// Writes RGBA8 pixels whose rows run bottom to top (as GL reads them) as an upright, opaque PNG.
bool WritePng(const std::string& path, std::span<const std::uint8_t> rgbaBottomUp, int width,
              int height, std::string* error);

}  // namespace gs
