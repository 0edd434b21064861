// The closed sets of the level content: stage kinds, paint colours, lenses, spray cans and brush
// sizes. Member names are matched against scene object names and shown in the order text, so
// NameOf yields them letter for letter, and TryParse accepts exactly those spellings.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace glam {

enum class StageTypeEnum : std::int32_t { PaintFace = 0, PaintBody = 1, DyeHair = 2, PutLens = 3 };

enum class PaintColorEnum : std::int32_t {
  Red = 0,
  Yellow = 1,
  Orange = 2,
  Blue = 3,
  Green = 4,
  Pink = 5,
  Purple = 6,
  White = 7,
  Black = 8,
};

enum class LensEnum : std::int32_t {
  Brown = 0,
  Blue = 1,
  Grey = 2,
  Turquoise = 3,
  Yellow = 4,
  Purple = 5,
  Scary = 6,
};

enum class SprayColorEnum : std::int32_t { Blue = 0, Green = 1, Red = 2 };

enum class BrushType : std::int32_t { Big = 0, Small = 1 };

// The member name of a value ("Red", "Turquoise"); "" for a value outside the set.
std::string_view NameOf(StageTypeEnum value);
std::string_view NameOf(PaintColorEnum value);
std::string_view NameOf(LensEnum value);
std::string_view NameOf(SprayColorEnum value);
std::string_view NameOf(BrushType value);

// Every member name of an enumeration, in value order.
template <class E>
std::span<const std::string_view> MemberNames();
template <>
std::span<const std::string_view> MemberNames<StageTypeEnum>();
template <>
std::span<const std::string_view> MemberNames<PaintColorEnum>();
template <>
std::span<const std::string_view> MemberNames<LensEnum>();
template <>
std::span<const std::string_view> MemberNames<SprayColorEnum>();
template <>
std::span<const std::string_view> MemberNames<BrushType>();

// The value whose member name is exactly NAME (case-sensitive), or nothing.
template <class E>
std::optional<E> TryParse(std::string_view name) {
  auto names = MemberNames<E>();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

// The enumeration's name ("PaintColorEnum"), for messages.
template <class E>
std::string_view EnumName();
template <>
inline std::string_view EnumName<StageTypeEnum>() {
  return "StageTypeEnum";
}
template <>
inline std::string_view EnumName<PaintColorEnum>() {
  return "PaintColorEnum";
}
template <>
inline std::string_view EnumName<LensEnum>() {
  return "LensEnum";
}
template <>
inline std::string_view EnumName<SprayColorEnum>() {
  return "SprayColorEnum";
}
template <>
inline std::string_view EnumName<BrushType>() {
  return "BrushType";
}

}  // namespace glam
