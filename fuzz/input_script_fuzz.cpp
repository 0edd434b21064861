// Fuzz target: the scripted-input parser. Besides not crashing, a parse either fails with a
// message that starts with the file name, or gives commands whose times are finite, not negative
// and never go backwards, with finite coordinates and paint durations.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/scratch_folder.h"
#include "platform/backend/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto result = gs::ParseScript(fuzz::AsText({data, size}), "fuzz.script");
  if (!result.ok()) {
    if (result.error.rfind("fuzz.script:", 0) != 0 || !result.commands.empty()) std::abort();
    return 0;
  }
  double last = 0;
  for (const auto& c : result.commands) {
    if (!std::isfinite(c.time) || c.time < last) std::abort();
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.seconds)) std::abort();
    if (c.op == gs::ScriptOp::PaintObject && !(c.seconds > 0)) std::abort();
    last = c.time;
  }
  return 0;
}
