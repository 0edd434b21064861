// Which screenshots are due on a frame.
#include "platform/loop/shot_schedule.h"

#include <algorithm>

namespace gs {

namespace {
// Keeps the requested shots sorted by time and hands out the paths whose time has come. AnyDue and
// TakeDue share one test, so a frame can ask cheaply before it reads pixels back. Taken shots stay
// in the list, only flagged.
constexpr double kTimeEpsilon = 1e-9;
bool Due(const ShotSchedule::Shot& shot, double now) {
  return !shot.taken && now + kTimeEpsilon >= shot.time;
}
}  // namespace

ShotSchedule::ShotSchedule(std::vector<std::pair<double, std::string>> shots) {
  for (auto& [time, path] : shots) _shots.push_back({time, std::move(path)});
  std::stable_sort(_shots.begin(), _shots.end(),
                   [](const Shot& a, const Shot& b) { return a.time < b.time; });
}

int ShotSchedule::pending() const {
  return static_cast<int>(
      std::count_if(_shots.begin(), _shots.end(), [](const Shot& s) { return !s.taken; }));
}

bool ShotSchedule::AnyDue(double now) const {
  return std::any_of(_shots.begin(), _shots.end(), [&](const Shot& s) { return Due(s, now); });
}

// A long step can pass several times at once: shots at 1.0 and 1.05 both come back from a frame at
// 1.1.
std::vector<std::string> ShotSchedule::TakeDue(double now) {
  std::vector<std::string> due;
  for (Shot& shot : _shots) {
    if (!Due(shot, now)) continue;
    shot.taken = true;
    due.push_back(shot.path);
  }
  return due;
}

}  // namespace gs
