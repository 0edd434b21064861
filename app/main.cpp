// glamstream: reads the command line, picks the backend (a window, or headless with a simulated
// clock), runs the start-up phases around the first scene and then the loop.
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/backend_choice.h"
#include "app/command_line.h"
#include "app/identity.h"
#include "content/autoplay/autoplay_bot.h"
#include "content/content.h"
#include "content/content_audit.h"
#include "content/content_check.h"
#include "content/scenes/fault_screen.h"
#include "content/scenes/save_notice.h"
#include "framework/startup.h"
#include "platform/audio/audio.h"
#include "platform/backend/headless/object_locator.h"
#include "platform/backend/headless/script_player.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/startup.h"
#include "platform/core/trace.h"
#include "platform/loop/frame_loop.h"
#include "platform/paint/screen_hit_input.h"
#include "platform/services/app_settings.h"
#include "platform/services/paths.h"
#include "platform/services/resources.h"
#ifdef GS_HAS_WEB
#include "platform/backend/web/browser_backend.h"
#endif

namespace {

// Exit codes: a run that ended as asked, a failed script, a bad command line, and a fault that
// stopped the game (Engine::Fail: its message, naming the file and field, is in the log).
constexpr int kExitScriptFailed = 1;
constexpr int kExitNoWindow = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFault = 3;

int Fail(const std::string& message) {
  std::cerr << "glamstream: " << message << "\n";
  return kExitUsage;
}

// The last line of a run that a fault stopped, whatever the log level: scripts read it.
int Faulted(const gs::Engine& engine) {
  std::cerr << "glamstream: stopped by a fault: " << engine.fault() << "\n";
  return kExitFault;
}

std::string SceneList() {
  std::string list;
  for (const auto& n : gs::SceneManager::RegisteredNames()) list += (list.empty() ? "" : ", ") + n;
  return list;
}

// --check-content: every problem of the content on its own line (file, field, value), then a
// count; exits with the fault code when there is any. The scenes are built with a scratch data
// folder unless one is given, so a check never touches the player's record.
int CheckContent(const gs::CommandLine& opt) {
  std::filesystem::path scratch;
  if (opt.dataDir.empty()) {
    std::error_code ec;
    scratch = std::filesystem::temp_directory_path(ec) /
              ("glamstream-check-" + std::to_string(std::random_device{}()));
    gs::Paths::SetDataFolder(scratch.string());
  }
  std::vector<std::string> problems;
  for (const auto& problem : gs::Resources::CheckAll()) problems.push_back(problem);
  if (std::string problem; problems.empty() && !gs::Paths::CheckDataFolder(&problem))
    problems.push_back(problem);
  if (problems.empty()) {
    try {
      for (const auto& p : content::AuditContent()) problems.push_back(p.Message());
    } catch (const std::exception& e) {
      problems.push_back(std::string("the content check stopped: ") + e.what());
    }
  }
  if (!scratch.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }
  for (const auto& p : problems) std::cout << p << "\n";
  if (problems.empty()) {
    std::cout << "glamstream: the content has no problem\n";
    return 0;
  }
  std::cerr << "glamstream: the content has " << problems.size()
            << (problems.size() == 1 ? " problem" : " problems") << "\n";
  return kExitFault;
}

}  // namespace

static int Run(const std::vector<std::string>& args) {
  auto parsed = gs::ParseCommandLine(args);
  if (!parsed.ok()) return Fail(parsed.error + " (see --help)");
  const gs::CommandLine& opt = parsed.options;
  if (opt.autoplay && !opt.scriptFile.empty())
    return Fail("use either --autoplay or --script, not both");
  if (opt.help) {
    std::cout << gs::CommandLineUsage();
    return 0;
  }

  gs::Paths::SetAppFolderName(app::kDataFolderName);
  gs::Paths::SetExecutablePath(args[0]);
  app::PrepareDataFolder(opt);
  if (!opt.dataDir.empty()) gs::Paths::SetDataFolder(opt.dataDir);
  gs::Application::SetDeveloperMode(opt.dev);
  if (opt.checkContent) return CheckContent(opt);
  if (!opt.traceFile.empty()) {
    std::string error;
    if (!gs::Trace::Open(opt.traceFile, &error)) return Fail(error);
  }

  // Sound: the build's sound card in a window; a headless run mixes only when asked for a WAV file.
  if (!opt.audioWav.empty()) gs::Audio::StartCapture();
  app::StartSound(opt);

  std::unique_ptr<gs::ScriptPlayer> script;
  // On the heap: a browser keeps the engine after Run has returned.
  auto running = std::make_unique<gs::Engine>(gs::EngineConfig{opt.seed, opt.width, opt.height});
  gs::Engine& engine = *running;
  if (!opt.scriptFile.empty()) {
    auto loaded = gs::LoadScript(opt.scriptFile);
    if (!loaded.ok()) return Fail(loaded.error);
    script = std::make_unique<gs::ScriptPlayer>(
        std::move(loaded.commands),
        [&engine](const std::string& name) { return gs::LocateObjectOnScreen(engine, name); },
        [&engine] {
          auto* input = engine.FindObjectOfType<gs::ScreenHitInput>();
          return input ? input->touchOffset : 0.0f;
        });
  }

  content::RegisterContent();
  std::string first = opt.scene.empty() ? content::FirstSceneName() : opt.scene;
  if (!gs::SceneManager::IsRegistered(first))
    return Fail("unknown scene '" + first + "' (scenes: " + SceneList() + ")");

  // Faults before the first frame: the resources and the data folder. Each stops the game the way
  // a fault later in the run does (a headless run ends, a window shows the message).
  for (const auto& problem : gs::Resources::CheckAll()) engine.Fail(problem);
  if (!engine.failed() && !gs::Resources::Exists("SceneData"))
    engine.Fail("data asset 'SceneData' not found in '" + gs::Paths::ResourceFolder() + "'");
  if (std::string problem; !engine.failed() && !gs::Paths::CheckDataFolder(&problem))
    engine.Fail(problem);
  // Content that could never be played (a level that cannot be finished, a catalogue that loops)
  // is refused before anything starts: every problem is logged, naming its file, field and value,
  // and the first one stops the game.
  if (!engine.failed()) {
    if (auto problems = content::CheckAllContent(); !problems.empty()) {
      for (const auto& p : problems) gs::Log::Error(p.Message());
      std::string more = problems.size() > 1
                             ? " (and " + std::to_string(problems.size() - 1) + " more)"
                             : std::string();
      engine.Fail(problems.front().Message() + more);
    }
  }

  if (!engine.failed()) {
    quorvel::RegisterFrameworkStartup();
    gs::Startup::Run(gs::StartupPhase::BeforeAnything);
    gs::Startup::Run(gs::StartupPhase::AfterCodeLoaded);
  }
  if (!engine.failed() && engine.scenes().LoadScene(first)) {
    gs::Startup::Run(gs::StartupPhase::AfterFirstScene);
    content::AddSaveNotice(engine);
  }

  std::unique_ptr<content::AutoplayBot> bot;
  if (opt.autoplay) bot = std::make_unique<content::AutoplayBot>(engine);

  bool scriptFailed = false;
  auto feed = [&](gs::InputState& input, double now) {
    if (bot) return bot->Apply(input, now);
    if (!script) return true;
    bool more = script->Apply(now, input);
    if (!more && !script->error().empty()) {
      gs::Log::Error(script->error());
      scriptFailed = true;
    }
    return more;
  };

  std::string error;
  std::unique_ptr<gs::Backend> backend = app::ChooseBackend(opt, &error);
  if (!backend) return Fail(error);
  if (!backend->Start(&error)) {
    std::cerr << "glamstream: " << error << "\n";
    return opt.headless ? kExitUsage : kExitNoWindow;
  }
  gs::FrameLoopOptions loop;
  loop.seconds = opt.seconds;
  loop.screenshots = opt.screenshots;
  loop.feed = feed;
  if (!opt.audioWav.empty())
    loop.afterFrame = [&engine] { gs::Audio::CaptureUntil(engine.time() + engine.deltaTime()); };
  // A window shows a fault to the player until it is closed; a headless run ends at it. The
  // engine lives on the heap, so a page that runs on after this returns may still ask for it.
  if (!opt.headless) {
    loop.faultScreen = [seed = opt.seed, &shown = engine](const std::string& message) {
      return content::MakeFaultScreen(message, {seed, shown.screenWidth(), shown.screenHeight()});
    };
  }
#ifdef GS_HAS_WEB
  if (!opt.headless) {
    // The page runs the frames once this returns; the bot goes with them (scripts are for headless
    // runs).
    std::shared_ptr<content::AutoplayBot> player(std::move(bot));
    loop.feed = [player](gs::InputState& input, double now) {
      return player ? player->Apply(input, now) : true;
    };
    gs::RunInBrowser(std::move(backend), std::move(running), std::move(loop));
    return 0;
  }
#endif
  gs::FrameLoop frames(*backend, engine, std::move(loop));
  frames.Run();
  backend->Shutdown();
  if (!opt.audioWav.empty() && !gs::Audio::WriteCapture(opt.audioWav))
    return Fail("could not write --audio-wav file '" + opt.audioWav + "'");
  if (engine.failed()) return Faulted(engine);
  return scriptFailed ? kExitScriptFailed : 0;
}

int main(int argc, char** argv) {
  int code = Run(std::vector<std::string>(argv, argv + argc));
  if (app::FramesRunAfterMain()) return code;  // the page goes on running the game
  // The engine is gone by now; the framework's run state goes before static destruction, whose
  // order between translation units is unspecified.
  quorvel::ResetFrameworkState();
  return code;
}
