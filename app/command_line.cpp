// Parsing the app's options.
#include "app/command_line.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace gs {
namespace {
// Why PATH cannot be read as a script, or "" when it is a regular file. Only the file's kind is
// looked at: opening a named pipe would wait for a writer.
std::string NotARegularFile(const std::string& path) {
  std::error_code ec;
  // The overload with an error code reports failure through ec instead of throwing. It follows
  // symbolic links, so a link to a regular file is accepted.
  auto status = std::filesystem::status(path, ec);
  switch (status.type()) {
    case std::filesystem::file_type::regular:
      return {};
    case std::filesystem::file_type::not_found:
      return "does not exist";
    case std::filesystem::file_type::directory:
      return "is a folder";
    case std::filesystem::file_type::fifo:
      return "is a named pipe";
    case std::filesystem::file_type::unknown:
      return "cannot be looked at (" + ec.message() + ")";
    default:
      return "is not a regular file";
  }
}

// The whole text must be the number: strtod stops at the first character it cannot use, so "1.5x"
// leaves end on 'x' and fails. It also accepts "inf" and "nan", which is why callers test isfinite
// themselves.
bool ToDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}
bool ToInt(const std::string& s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  // Empty text leaves end on the terminator just as a full parse does, so it needs its own test.
  return !s.empty() && end && *end == '\0';
}
}  // namespace

// The defaults in this text are typed by hand: 10 seconds repeats the value set at the end of
// ParseCommandLine, and 540x960 repeats kDefaultWidth and kDefaultHeight. Change them together.
const char* CommandLineUsage() {
  return "usage: glamstream [options]\n"
         "  --headless            no window, simulated clock (1/60 s a frame)\n"
         "  --seconds N           stop after N game seconds (headless default 10)\n"
         "  --data-dir DIR        where Player.json, settings and analytics.jsonl live\n"
         "  --seed N              random seed (default 1)\n"
         "  --dev                 enable the developer keys (F: fail the stage, W: win it)\n"
         "  --script FILE         scripted input, one 'TIME COMMAND ARGS' a line\n"
         "  --autoplay            a bot plays every stage through the real input path\n"
         "  --trace FILE          write the run trace (JSON lines)\n"
         "  --screenshot T FILE   write a PNG of the frame at game time T (repeatable)\n"
         "  --scene NAME          start with scene NAME (e.g. showcase)\n"
         "  --size WxH            window or offscreen size in pixels (default 540x960)\n"
         "  --check-content       check every data asset, build every scene of the catalogue and\n"
         "                        paint every paint target whole; print each problem and exit\n"
         "                        (0 none, 3 any)\n"
         "  --help                this text\n"
         "exit codes: 0 the run ended as asked; 1 the script failed; 2 a bad command line;\n"
         "            3 a fault stopped the game (the line on stderr names the file and field)\n";
}

// Walks the arguments once from left to right, skipping the program's name, and stops at the first
// error. Options read before the error stay filled in, so callers must test ok() first. A repeated
// option overwrites its earlier value, except --screenshot, which adds to a list.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult r;
  CommandLine& o = r.options;
  auto need = [&](std::size_t& i, int count, const char* what) {
    // With {"glamstream", "--seed"}, i is 1 and count is 1, so 2 >= 2 reports the missing value.
    // Only presence is tested: "--data-dir --dev" takes "--dev" as the folder.
    if (i + static_cast<std::size_t>(count) >= args.size()) {
      r.error = "option " + args[i] + " needs " + what;
      return false;
    }
    return true;
  };
  for (std::size_t i = 1; i < args.size() && r.ok(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--dev") {
      o.dev = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--check-content") {
      o.checkContent = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds") {
      if (!need(i, 1, "a number of seconds")) break;
      // The increment moves i onto the value, so the message below quotes it. Zero is refused
      // because 0 in o.seconds stands for "not given".
      if (!ToDouble(args[++i], o.seconds) || !std::isfinite(o.seconds) || o.seconds <= 0)
        r.error =
            "option --seconds needs a finite number of seconds above 0, got '" + args[i] + "'";
    } else if (a == "--seed") {
      long long v;
      if (!need(i, 1, "a number")) break;
      if (!ToInt(args[++i], v) || v < 0)
        r.error = "option --seed needs a whole number >= 0, got '" + args[i] + "'";
      // ToInt writes v even when it fails, so v is always set here; after a refused value r.error
      // is set too.
      o.seed = static_cast<std::uint64_t>(v);
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!need(i, 1, "a folder")) break;
      o.dataDir = args[++i];
      if (o.dataDir.empty()) r.error = "option --data-dir needs a folder, got ''";
    } else if (a == "--script") {
      if (!need(i, 1, "a file")) break;
      o.scriptFile = args[++i];
      if (std::string why = NotARegularFile(o.scriptFile); !why.empty())
        r.error = "option --script needs a script file, but '" + o.scriptFile + "' " + why;
    } else if (a == "--trace") {
      if (!need(i, 1, "a file")) break;
      o.traceFile = args[++i];
    } else if (a == "--scene") {
      if (!need(i, 1, "a scene name")) break;
      o.scene = args[++i];
    } else if (a == "--screenshot") {
      if (!need(i, 2, "a time and a file (--screenshot T FILE)")) break;
      double t;
      // Both values are read by offset and i moves only after the time is accepted. With the
      // option at index 3, the time is at 4 and the file at 5.
      if (!ToDouble(args[i + 1], t) || !std::isfinite(t) || t < 0) {
        r.error = "option --screenshot needs a time >= 0 first, got '" + args[i + 1] + "'";
        break;
      }
      o.screenshots.emplace_back(t, args[i + 2]);
      i += 2;
    } else if (a == "--size") {
      if (!need(i, 1, "WIDTHxHEIGHT")) break;
      const std::string& s = args[++i];
      auto x = s.find('x');
      long long w = 0, h = 0;
      // "540x960" splits at index 3 into "540" and "960". The npos test comes first because npos +
      // 1 would wrap to 0. A second 'x' stays in the height text and makes ToInt fail, and
      // strtoll's clamped result for a huge number still exceeds 8192.
      if (x == std::string::npos || !ToInt(s.substr(0, x), w) || !ToInt(s.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 8192 || h > 8192) {
        r.error = "option --size needs WIDTHxHEIGHT in pixels (16..8192), got '" + s + "'";
        break;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else {
      r.error = "unknown option '" + a + "'";
    }
  }
  // Done after the loop so that --headless and --seconds work in either order.
  if (r.ok() && o.headless && o.seconds == 0) o.seconds = 10;
  return r;
}

}  // namespace gs
