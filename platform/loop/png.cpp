// PNG writing through stb_image_write (compiled here, with internal linkage).
#include "platform/loop/png.h"

#include <cerrno>
#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace gs {

// Copies the rows in reverse order into a buffer of its own, makes that copy opaque and hands it
// to the encoder; the caller's pixels stay untouched.
bool WritePng(const std::string& path, std::span<const std::uint8_t> rgbaBottomUp, int width,
              int height, std::string* error) {
  std::size_t row = static_cast<std::size_t>(width) * 4;
  // A negative width makes row huge, but the sign tests come first and end the condition before
  // row is used.
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() < row * static_cast<std::size_t>(height)) {
    if (error) *error = "cannot write " + path + ": no image of that size";
    return false;
  }
  std::vector<std::uint8_t> upright(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = rgbaBottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::uint8_t* dst = upright.data() + static_cast<std::size_t>(y) * row;
    std::memcpy(dst, src, row);
    for (std::size_t x = 3; x < row; x += 4) dst[x] = 255;
  }
  // Cleared so that an old error is not reported as the reason; if it is still 0 after a failure,
  // the message gives only the path.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, upright.data(), static_cast<int>(row))) {
    if (error)
      *error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}

}  // namespace gs
