// Application-wide settings the platform honours: the target frame rate (the desktop loop sleeps
// to it; headless runs record it), and a monotonic stopwatch on the engine clock.
#pragma once

namespace gs {

class Application {
 public:
  static void SetTargetFrameRate(int fps);  // <= 0: as fast as the display allows
  static int TargetFrameRate();
  // Developer mode (--dev): debugging keys are honoured only while it is on.
  static void SetDeveloperMode(bool on);
  static bool DeveloperMode();
};

// Measures game time (the engine clock) between Start and Stop; Reset clears it.
class Stopwatch {
 public:
  void Start();
  void Stop();
  void Reset();
  void Restart() {
    Reset();
    Start();
  }
  bool IsRunning() const { return _running; }
  double ElapsedSeconds() const;
  long long ElapsedMilliseconds() const {
    return static_cast<long long>(ElapsedSeconds() * 1000.0);
  }

 private:
  bool _running = false;
  double _startedAt = 0;
  double _accumulated = 0;
};

}  // namespace gs
