// What became of each save of the player's files, for whoever wants to tell the player (the
// game's interface shows a notice when one fails). The savers (the player record, the stored
// settings) report here and know nothing of who listens.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/event.h"

namespace gs {

struct SaveOutcome {
  std::string file;  // the file's name in the data folder, e.g. "Player.json"
  bool saved = false;
  std::string problem;  // why the save failed; empty when it worked
};

class SaveReport {
 public:
  static void Saved(std::string_view file);
  // The old file is untouched; the saver tries again at its next save.
  static void Failed(std::string_view file, std::string_view problem);
  // Raised for every report, on the thread that saved (the main thread).
  static Event<const SaveOutcome&>& Outcomes();
};

}  // namespace gs
