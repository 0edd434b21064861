// Game time as the engine's clock gives it: the time of the current frame, its length and number.
#pragma once

namespace gs {

class Time {
 public:
  // Game seconds at the start of the current frame (0 on the first frame).
  static double Now();
  // Seconds since the previous frame.
  static float Delta();
  // Index of the current frame (the first frame is 1).
  static long long Frame();
};

}  // namespace gs
