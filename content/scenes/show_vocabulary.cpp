// The show's level vocabulary, from the lists the scene builders make their templates from.
#include "content/scenes/show_vocabulary.h"

#include "content/character/look_library.h"
#include "content/scenes/lens_tray.h"
#include "content/scenes/level_scene.h"
#include "content/scenes/level_world.h"
#include "content/scenes/paint_targets.h"
#include "content/scenes/scene_look.h"
#include "content/scenes/spray_holder.h"

namespace content {
namespace {

using glam::LevelVocabulary;
using glam::StageSurface;

// Empty pieces are kept, so the result has one more piece than TEXT has separators: "A++B" gives
// "A", "" and "B", and an empty TEXT gives one empty piece.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    // After a trailing separator START equals the text's size, which substr still accepts, so the
    // last piece is empty.
    start = end + 1;
  }
}

// ParseLook decides whether NAME is valid and gets WHY; a name it rejects yields nullopt.
std::optional<LevelVocabulary::Look> LookOfName(std::string_view name, std::string* why) {
  auto parsed = character::ParseLook(name, why);
  if (!parsed) return std::nullopt;
  LevelVocabulary::Look look;
  switch (parsed->kind) {
    case character::ParsedLook::Kind::Face:
      look.surface = StageSurface::Face;
      break;
    case character::ParsedLook::Kind::Body:
      look.surface = StageSurface::Body;
      break;
    // A hair look returns here with its layers left empty.
    case character::ParsedLook::Kind::Hair:
      look.surface = StageSurface::Hair;
      return look;
  }
  // The layers as written: "Face:Blush-Pink+Lips-Red" holds "Blush-Pink" and "Lips-Red".
  std::string_view rest = name.substr(name.find(':') + 1);
  if (rest.empty()) return look;
  std::vector<std::string> texts = Split(rest, '+');
  // Pairs the parser's kind with the written text by position, stopping at the shorter list.
  for (std::size_t i = 0; i < parsed->layers.size() && i < texts.size(); ++i)
    look.layers.push_back({parsed->layers[i].kind, texts[i]});
  return look;
}

LevelVocabulary MakeVocabulary() {
  LevelVocabulary v;
  for (const std::string& table : TableNames()) v.tables.insert(table);
  // Any chart other than Face counts as Body.
  for (const PaintTargetKind& kind : PaintTargetKinds())
    v.paintLines[kind.name] = {
        kind.chart == character::Chart::Face ? StageSurface::Face : StageSurface::Body,
        kind.design};
  v.paintLines[kHairTarget] = {StageSurface::Hair, ""};
  v.paintLines[kLensTarget] = {StageSurface::Eyes, ""};
  // Each lens has its eye material, named after it (level_assets.cpp registers them).
  const auto lenses = glam::MemberNames<glam::LensEnum>();
  // The index becomes the enum value, so MemberNames must list the lenses in value order from 0.
  for (std::size_t i = 0; i < lenses.size(); ++i)
    v.eyeMaterials["Eye" + std::string(lenses[i])] = static_cast<glam::LensEnum>(i);
  v.look = LookOfName;
  // One entry per scene, in LevelSceneNames order, repeats included.
  for (const std::string& scene : LevelSceneNames()) v.startingHair.push_back(LookOf(scene).hair);
  return v;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference;
// later changes to the source lists do not show.
const glam::LevelVocabulary& ShowVocabulary() {
  static const LevelVocabulary vocabulary = MakeVocabulary();
  return vocabulary;
}

}  // namespace content
