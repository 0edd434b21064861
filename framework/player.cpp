// The player record: a new record's defaults and the Player.json form.
#include "framework/player.h"

#include "framework/data_helper.h"
#include "framework/json_fields.h"
#include "framework/quorvel_settings.h"
#include "platform/core/log.h"
#include "platform/services/json_input.h"

namespace quorvel {

// Creates, writes and reads the player record. The ToJson overloads nest, with Player calling
// those for GameData and Settings, and the FromJson overloads mirror them, passing the path down
// so that an error names the exact member. Reading changes only members that are present, so the
// defaults set by this constructor survive a sparse file.
Player::Player() {
  if (const QuorvelSettings* asset = QuorvelSettings::Instance()) {
    // An independent copy, made the way the file is: written out and read back.
    Settings copy;
    // A setting missing from either ToJson or FromJson would silently keep its class default here,
    // so a new one must be added to both.
    FromJson(ToJson(asset->DefaultSettings), "settings", copy);
    settings = copy;
  } else {
    gs::Log::Warning(
        "the settings asset QuorvelSettings is missing; a new player gets the built-in settings");
  }
}

nlohmann::ordered_json ToJson(const Settings& settings) {
  // An ordered_json keeps insertion order, so the order of these assignments is the order in the
  // file.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["reviewPromptLevel"] = settings.reviewPromptLevel;
  j["targetFramerate"] = settings.targetFramerate;
  return j;
}

nlohmann::ordered_json ToJson(const GameData& data) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["level"] = data.level;
  j["reviewPromptRequested"] = data.reviewPromptRequested;
  // Made an array explicitly so that an empty list is written as [] and not as null, which Array
  // would reject on reading.
  nlohmann::ordered_json played = nlohmann::ordered_json::array();
  for (const auto& scene : data.playedTutorialScenes) played.push_back(ToJson(scene));
  j["playedTutorialScenes"] = std::move(played);
  return j;
}

nlohmann::ordered_json ToJson(const Player& player) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["gameData"] = ToJson(player.gameData);
  j["settings"] = ToJson(player.settings);
  return j;
}

// Also reads the DefaultSettings of the settings asset, so the path differs with the caller.
void FromJson(const nlohmann::ordered_json& json, const std::string& path, Settings& out) {
  JsonFields fields(json, path);
  fields.Read("reviewPromptLevel", out.reviewPromptLevel);
  fields.Read("targetFramerate", out.targetFramerate);
}

void FromJson(const nlohmann::ordered_json& json, const std::string& path, GameData& out) {
  JsonFields fields(json, path);
  fields.Read("level", out.level);
  fields.Read("reviewPromptRequested", out.reviewPromptRequested);
  // A missing list keeps the current one; a list that is present, even an empty one, replaces it
  // whole.
  if (const auto* played = fields.Array("playedTutorialScenes")) {
    std::string listPath = fields.PathOf("playedTutorialScenes");
    // Filled apart from the record, so a bad entry throws without leaving a half-read list; level
    // and reviewPromptRequested may already have been assigned by then.
    std::vector<SceneData> scenes;
    for (std::size_t i = 0; i < played->size(); ++i) {
      SceneData scene;
      // The third entry of a player's list gets the path gameData.playedTutorialScenes[2].
      FromJson((*played)[i], listPath + "[" + std::to_string(i) + "]", scene);
      scenes.push_back(std::move(scene));
    }
    out.playedTutorialScenes = std::move(scenes);
  }
}

void FromJson(const nlohmann::ordered_json& json, const std::string& path, Player& out) {
  JsonFields fields(json, path);
  if (const auto* data = fields.Object("gameData"))
    FromJson(*data, fields.PathOf("gameData"), out.gameData);
  if (const auto* settings = fields.Object("settings"))
    FromJson(*settings, fields.PathOf("settings"), out.settings);
}

void RepairLoaded(Player& player, const std::string& file) {
  int& level = player.gameData.level;
  // Levels 0 and -3 both become 1; there is no upper limit here.
  if (level >= 1) return;
  // A char, not a one-letter literal, comes first: GCC 12 -O3 warns falsely (-Wrestrict) on that.
  gs::Log::Warning('\'' + gs::Utf8Printable(file) + "': gameData.level is " +
                   std::to_string(level) + ", below the first level; level 1 is played");
  level = 1;
}

std::optional<Player> PlayerFromBytes(std::string_view bytes, std::string* problem) {
  return DataHelper::ReadRecord<Player>(bytes, "Player.json", problem);
}

}  // namespace quorvel
