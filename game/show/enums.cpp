// Member names of the level content enumerations.
#include "game/show/enums.h"

#include <array>

namespace glam {
namespace {

// Translates enumeration values into member names through one table per enumeration, indexed by
// the numeric value. NameOf reads a single entry, and MemberNames exposes the whole table, which
// TryParse scans to turn a name back into a value. Table order must therefore match the enumerator
// values: two swapped entries would still compile and break both directions.
constexpr std::array<std::string_view, 4> kStageTypes{"PaintFace", "PaintBody", "DyeHair",
                                                      "PutLens"};
constexpr std::array<std::string_view, 9> kPaintColors{"Red",  "Yellow", "Orange", "Blue", "Green",
                                                       "Pink", "Purple", "White",  "Black"};
constexpr std::array<std::string_view, 7> kLenses{"Brown",  "Blue",   "Grey", "Turquoise",
                                                  "Yellow", "Purple", "Scary"};
constexpr std::array<std::string_view, 3> kSprayColors{"Blue", "Green", "Red"};
constexpr std::array<std::string_view, 2> kBrushTypes{"Big", "Small"};

template <std::size_t N, class E>
std::string_view Lookup(const std::array<std::string_view, N>& names, E value) {
  auto i = static_cast<std::int32_t>(value);
  // With the nine paint colours, 8 gives "Black", while 9 or -1 gives an empty view instead of a
  // read outside the table.
  if (i < 0 || static_cast<std::size_t>(i) >= N) return {};
  return names[static_cast<std::size_t>(i)];
}

}  // namespace

std::string_view NameOf(StageTypeEnum value) {
  return Lookup(kStageTypes, value);
}
std::string_view NameOf(PaintColorEnum value) {
  return Lookup(kPaintColors, value);
}
std::string_view NameOf(LensEnum value) {
  return Lookup(kLenses, value);
}
std::string_view NameOf(SprayColorEnum value) {
  return Lookup(kSprayColors, value);
}
std::string_view NameOf(BrushType value) {
  return Lookup(kBrushTypes, value);
}

// The spans point at constexpr tables with static storage, so callers may keep them.
template <>
std::span<const std::string_view> MemberNames<StageTypeEnum>() {
  return kStageTypes;
}
template <>
std::span<const std::string_view> MemberNames<PaintColorEnum>() {
  return kPaintColors;
}
template <>
std::span<const std::string_view> MemberNames<LensEnum>() {
  return kLenses;
}
template <>
std::span<const std::string_view> MemberNames<SprayColorEnum>() {
  return kSprayColors;
}
template <>
std::span<const std::string_view> MemberNames<BrushType>() {
  return kBrushTypes;
}

}  // namespace glam
