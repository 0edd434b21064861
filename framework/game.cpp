// The game facade: its run state, start-up, and the level calls.
#include "framework/game.h"

#include <memory>
#include <optional>

#include "framework/data_helper.h"
#include "platform/core/log.h"
#include "platform/services/app_settings.h"
#include "platform/services/files.h"
#include "platform/services/json_input.h"
#include "platform/services/paths.h"

namespace quorvel {
namespace {
struct RunState {
  std::unique_ptr<LevelDataSource> dataSource;
  // Holds on to the data source it is built from, so it is declared after it: members are
  // destroyed in reverse order, which ends this one first.
  std::unique_ptr<quorvel::LevelData> levelData;
  std::string filePath;
  std::optional<quorvel::Player> player;
  OwnedEvent<Game> dataReset;
};

std::unique_ptr<RunState>& StateSlot() {
  static std::unique_ptr<RunState> state;
  return state;
}

// Set up once, before the first use of any member.
RunState& State() {
  auto& slot = StateSlot();
  if (!slot) {
    slot = std::make_unique<RunState>();
    slot->dataSource = std::make_unique<LevelDataSource>();
    slot->levelData = std::make_unique<quorvel::LevelData>(*slot->dataSource);
    slot->filePath = gs::Files::Join(gs::Paths::DataFolder(), "Player.json");
  }
  return *slot;
}
}  // namespace

void Game::Init() {
  RunState& s = State();
  // Init belongs before any other use of the record: Player() fills an empty slot with a new
  // record, and a save would then write that one to the file.
  s.player = LoadData();
  ApplySettings(s.player->settings);
}

void Game::Start() {
  State().dataSource->Start();
}

void Game::UpdateProgress(int progress) {
  State().dataSource->UpdateProgress(progress);
}

void Game::End(GameResult gameResult) {
  State().dataSource->End(gameResult);
  if (gameResult != GameResult::Win) return;
  // Read after the source's End has returned, so a level changed by a listener counts. A win on
  // level 7 stores and saves 8; at the largest int the same number is saved again after the
  // warning.
  const int level = DataHelper::Data().level;
  const int next = DataHelper::NextLevelNo(level);
  if (next == level)
    // A char, not a one-letter literal, comes first: GCC 12 -O3 warns falsely (-Wrestrict) on that.
    gs::Log::Warning('\'' + gs::Utf8Printable(State().filePath) + "': gameData.level " +
                     std::to_string(level) + " is the last level number; a win keeps it");
  DataHelper::SetLevelNo(next);
}

void Game::SaveData() {
  DataHelper::TrySave(Player(), State().filePath);
}

void Game::ResetData() {
  RunState& s = State();
  // When a record exists it is assigned in place, so references handed out by Player() stay valid
  // and show the new values.
  s.player = quorvel::Player();
  SaveData();
  // Raised last, so listeners find the new record already in place, whether or not the save
  // succeeded.
  s.dataReset.Raise();
}

quorvel::Player& Game::Player() {
  RunState& s = State();
  if (!s.player) {
    gs::Log::Warning("the player record was used before Game.Init; a new record is used");
    s.player = quorvel::Player();
  }
  return *s.player;
}

quorvel::LevelData& Game::LevelData() {
  return *State().levelData;
}

const std::string& Game::FilePath() {
  return State().filePath;
}

OwnedEvent<Game>& Game::DataReset() {
  return State().dataReset;
}

void Game::ResetRunState() {
  auto& slot = StateSlot();
  // The refused paths live outside RunState, so they are cleared even when no state was ever made.
  DataHelper::ResetRunState();
  if (!slot) return;
  slot->levelData.reset();  // unsubscribes from the source before the source goes
  slot.reset();
}

quorvel::Player Game::LoadData() {
  std::optional<quorvel::Player> loaded;
  // False covers a missing, a damaged and a refused file alike; all three start with a new record,
  // but only a refused path also blocks later saves.
  if (DataHelper::TryLoad(loaded, State().filePath)) return std::move(*loaded);
  return quorvel::Player();
}

void Game::ApplySettings(const Settings& settings) {
  gs::Application::SetTargetFrameRate(settings.targetFramerate);
}

}  // namespace quorvel
