// The screenshots a run was asked for and which of them are due: a shot is due on the first
// frame whose game time reaches its time (a shot at 1.0 is due on the frame at 0.99999999), and
// is taken once.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gs {

class ShotSchedule {
 public:
  struct Shot {
    double time = 0;
    std::string path;
    bool taken = false;
  };

  ShotSchedule() = default;
  // SHOTS: (game time in seconds, PNG path); kept in time order, equal times as given.
  explicit ShotSchedule(std::vector<std::pair<double, std::string>> shots);

  bool empty() const { return _shots.empty(); }
  // Shots still waiting for their time.
  int pending() const;
  // Whether any shot not yet taken is due at game time NOW.
  bool AnyDue(double now) const;
  // Marks every shot due at NOW as taken and returns their paths, in time order.
  std::vector<std::string> TakeDue(double now);

 private:
  std::vector<Shot> _shots;
};

}  // namespace gs
