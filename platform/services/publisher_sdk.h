// The publisher SDK: set-up and game-progression analytics events. Its transport appends one
// JSON line per event to analytics.jsonl in the data folder ({"time":..,"event":..,"value":..},
// time in game seconds, value null for events without a number) and writes every event to the
// run trace as {"event":"analytics","name":..,"value":..}. Event names: setup, level_up,
// mission_started, mission_complete, mission_failed.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace gs {

// Extra values of an event, by key; empty when the caller has none.
using AnalyticsParameters = std::map<std::string, nlohmann::json, std::less<>>;

enum class ProgressionStatus { MissionStarted, MissionComplete, MissionFailed, LevelUp };

class PublisherSdk {
 public:
  // Starts the SDK: sends "setup" once per run; later calls do nothing.
  static void Setup();
  static bool IsSetUp();

  // The general game-progression call; VALUE is the mission or level number where there is one.
  static void GameProgression(ProgressionStatus status, std::optional<int> value,
                              const AnalyticsParameters& parameters);

  // The entries of the SDK's analytics service.
  class Analytics {
   public:
    static void MissionStarted(int mission, const AnalyticsParameters& parameters);
    static void MissionFailed(const AnalyticsParameters& parameters);
    static void LevelUp(int level, const AnalyticsParameters& parameters);
  };

  // analytics.jsonl in the data folder.
  static std::string LogPath();
  // Forgets the set-up (tests start from a clean slate).
  static void Reset();
};

}  // namespace gs
