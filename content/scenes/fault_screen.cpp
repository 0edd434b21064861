// The fault panel: a card with a title, the fault's message in a box, and how to quit.
#include "content/scenes/fault_screen.h"

#include "content/procedural/pixels.h"
#include "content/scenes/ui_build.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/utf8.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace content {
namespace {

constexpr std::size_t kMaxShownBytes = 600;  // about fourteen lines of the message box

// MESSAGE as the panel shows it: well-formed, and short enough for the box.
std::string Shown(const std::string& message) {
  // The bytes are made well-formed before the cut, because the backward step below only finds the
  // start of a character if the continuation bytes are where UTF-8 puts them.
  std::string text = gs::ValidUtf8(message);
  if (text.size() <= kMaxShownBytes) return text;
  // Here the text is longer than the limit, so text[cut] is inside it. A cut that lands in the
  // middle of a character moves back to its first byte: if a two-byte character fills bytes 599
  // and 600, byte 600 is a continuation byte, cut becomes 599 and the whole character is dropped.
  std::size_t cut = kMaxShownBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "\xE2\x80\xA6";
}

void BuildFaultPanel(gs::Engine& e, const std::string& message) {
  using namespace ui;
  gs::Object& camera = e.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<gs::Camera>().backgroundColor = Hex(0x1E1226);
  gs::Object& canvas = e.CreateObject("Fault Canvas");
  canvas.AddComponent<gs::Canvas>();
  gs::Object& root = Element(e, "root", canvas, Stretched());

  const glm::vec4 ink = Hex(0x2A1634);
  gs::Image& card =
      Image(e, "faultPanel", root, Centered({0, 0}, {960, 1120}), Hex(0xFBF4F8), nullptr, 56.0f);
  gs::Object& panel = card.gameObject();
  Image(e, "faultStripe", panel, At(kTop, {0, -34}, {180, 14}), Hex(0xE0457B), nullptr, 7.0f);

  TextStyle title;
  title.size = 62;
  title.color = ink;
  Label(e, "faultTitle", panel, At(kTop, {0, -70}, {900, 90}), "Something went wrong", title);
  TextStyle lead;
  lead.size = 36;
  lead.bold = false;
  lead.color = WithAlpha(ink, 0.8f);
  Label(e, "faultLead", panel, At(kTop, {0, -170}, {900, 60}),
        "The game stopped because of this problem:", lead);

  Image(e, "faultMessageBox", panel, At(kTop, {0, -250}, {880, 700}), Hex(0xF0E2EA), nullptr,
        28.0f);
  TextStyle body;
  body.size = 36;
  body.bold = false;
  body.color = ink;
  body.alignment = gs::TextAnchor::UpperLeft;
  gs::Text& text = Label(e, "faultMessage", panel, At(kTop, {0, -280}, {820, 640}), "", body);
  text.richText = false;  // paths and JSON errors are shown as they are
  // The label is made empty and gets the message only now, once richText is off, so the message is
  // not read as markup first.
  text.SetText(Shown(message));

  TextStyle foot;
  foot.size = 40;
  foot.color = Hex(0xB0306A);
  Label(e, "faultHint", panel, At(kBottom, {0, 50}, {860, 80}), "Close the window to quit.", foot);
}

}  // namespace

// The engine is made before the scene is loaded because the builder fetches it through
// Engine::Current(). The lambda holds its own copy of the message, since the registration can
// outlast the caller's string. When the load fails the new engine is destroyed on return and the
// caller gets nullptr.
std::unique_ptr<gs::Engine> MakeFaultScreen(const std::string& message, gs::EngineConfig config) {
  auto engine = std::make_unique<gs::Engine>(config);
  gs::SceneManager::Register(kFaultSceneName,
                             [message] { BuildFaultPanel(gs::Engine::Current(), message); });
  if (!engine->scenes().LoadScene(kFaultSceneName)) return nullptr;
  return engine;
}

}  // namespace content
