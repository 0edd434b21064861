// The failed-save notice: a kept canvas above every scene's, shown by SaveReport's outcomes.
#include "content/scenes/save_notice.h"

#include "content/procedural/pixels.h"
#include "content/scenes/ui_build.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/services/save_report.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace content {
namespace {

// What the player is told was not saved.
std::string TitleFor(const std::string& file) {
  // The whole file name must match; any other file is named in the title as it is.
  if (file == "Player.json") return "Could not save your progress";
  if (file == "settings.json") return "Could not save your coins";
  return "Could not save " + file;
}

}  // namespace

// A missing panel counts as hidden, so callers may use panel without a check once this returns
// true.
bool SaveNotice::Showing() const {
  return panel && panel->activeSelf();
}

void SaveNotice::OnEnable() {
  // The callback holds this, so OnDisable has to unsubscribe before the notice goes away.
  _subscription = gs::SaveReport::Outcomes().Subscribe([this](const gs::SaveOutcome& outcome) {
    if (!panel) return;
    if (outcome.saved) {
      // Only a save of the same file takes the notice down: while a failure of Player.json shows,
      // a good save of settings.json leaves it up.
      if (Showing() && outcome.file == _file) panel->SetActive(false);
      return;
    }
    // A newer failure replaces the one on show, and from then on only a save of the newer file
    // hides the notice early.
    _file = outcome.file;
    if (title) title->SetText(TitleFor(outcome.file));
    if (detail)
      detail->SetText(outcome.file + ": " + outcome.problem +
                      ". The last saved copy is kept; the game tries again at the next save.");
    // Each failure restarts the wait: with 5 seconds, one at 10 hides at 15, and another at 13
    // moves that to 18.
    _hideAt = gs::Time::Now() + showSeconds;
    panel->SetActive(true);
  });
}

void SaveNotice::OnDisable() {
  gs::SaveReport::Outcomes().Unsubscribe(_subscription);
  _subscription = 0;
}

void SaveNotice::Update() {
  if (Showing() && gs::Time::Now() >= _hideAt) panel->SetActive(false);
}

SaveNotice& AddSaveNotice(gs::Engine& e) {
  using namespace ui;
  gs::Object& canvasObject = e.CreateObject("Save Notice Canvas");
  canvasObject.AddComponent<gs::Canvas>().sortingOrder = 1000;  // over every scene's interface
  gs::Object& root = Element(e, "saveNoticeRoot", canvasObject, Stretched());
  gs::Image& card = Image(e, "saveNotice", root, At(kTop, {0, -150}, {1000, 250}),
                          Hex(0x2A1634, 0.94f), nullptr, 36.0f);
  gs::Object& panel = card.gameObject();
  Image(e, "saveNoticeMark", panel, At(kLeft, {36, 0}, {16, 180}), Hex(0xFF6F91), nullptr, 8.0f);

  TextStyle titleStyle;
  titleStyle.size = 46;
  titleStyle.alignment = gs::TextAnchor::UpperLeft;
  gs::Text& title =
      Label(e, "saveNoticeTitle", panel, At(kTopLeft, {80, -30}, {880, 64}), "", titleStyle);
  TextStyle detailStyle;
  detailStyle.size = 30;
  detailStyle.bold = false;
  detailStyle.color = Hex(0xF3E6EE);
  detailStyle.alignment = gs::TextAnchor::UpperLeft;
  gs::Text& detail =
      Label(e, "saveNoticeText", panel, At(kTopLeft, {80, -104}, {880, 130}), "", detailStyle);
  // File names and problem texts come from outside, so they are shown letter for letter and not
  // read as markup.
  title.richText = detail.richText = false;

  // The component sits on the root, not on the panel it hides, so it goes on hearing outcomes
  // while the panel is inactive. Its pointers are set only after it is added, which the null
  // checks in its methods allow for.
  auto& notice = root.AddComponent<SaveNotice>();
  notice.panel = &panel;
  notice.title = &title;
  notice.detail = &detail;
  panel.SetActive(false);
  e.DontDestroyOnLoad(canvasObject);
  return notice;
}

}  // namespace content
