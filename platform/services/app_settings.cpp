// Target frame rate and the game-time stopwatch.
#include "platform/services/app_settings.h"

#include "platform/core/time.h"

namespace gs {
namespace {
// Holds two process-wide settings and a stopwatch that adds up finished spans of engine time plus
// the one still running.
int gTargetFrameRate = 60;
bool gDeveloperMode = false;
}  // namespace

void Application::SetDeveloperMode(bool on) {
  gDeveloperMode = on;
}
bool Application::DeveloperMode() {
  return gDeveloperMode;
}

void Application::SetTargetFrameRate(int fps) {
  gTargetFrameRate = fps;
}
int Application::TargetFrameRate() {
  return gTargetFrameRate;
}

void Stopwatch::Start() {
  // A second Start keeps the first start time, so no running time is lost.
  if (_running) return;
  _running = true;
  _startedAt = Time::Now();
}

void Stopwatch::Stop() {
  if (!_running) return;
  _accumulated += Time::Now() - _startedAt;
  _running = false;
}

void Stopwatch::Reset() {
  // Also stops the watch, which lets Restart's Start take effect.
  _running = false;
  _accumulated = 0;
}

double Stopwatch::ElapsedSeconds() const {
  return _accumulated + (_running ? Time::Now() - _startedAt : 0.0);
}

}  // namespace gs
