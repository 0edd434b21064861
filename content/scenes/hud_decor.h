// Small design-time behaviours that dress the stream interface: a pulse and a bob where no tween
// component fits (the splash and loading screens' sine pulse, the tap hint's bobbing finger), a
// live chat that reacts to how the show goes, and the end panel's choice of ribbon and background
// (it calls the HUD's ChangeRibbon / ChangeBackground when the panel opens).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/random.h"

namespace gs {
class Image;
class Object;
class Text;
}  // namespace gs

namespace glam {
class CanvasController;
class GameEngine;
}  // namespace glam

namespace content {

// Breathes its object's scale: 1 + amplitude * sin(2 pi t / period).
class Pulse : public gs::Behaviour<Pulse> {
 public:
  float amplitude = 0.06f;
  float period = 1.1f;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  glm::vec3 _base{1.0f};
  bool _hasBase = false;
  float _t = 0;
};

// Moves its object up and down by DISTANCE reference units, PERIOD seconds a cycle.
class Bob : public gs::Behaviour<Bob> {
 public:
  float distance = 18.0f;
  float period = 0.9f;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  glm::vec3 _base{0.0f};
  bool _hasBase = false;
  float _t = 0;
};

// The stream's chat: a few lines that scroll as viewers write; cheers after a good action, a
// groan after a wrong pick, idle chatter in between. Reads the show's OnActionDone.
class ChatFeed : public gs::Behaviour<ChatFeed> {
 public:
  std::vector<gs::Text*> lines;  // bottom line first
  float idleInterval = 2.4f;

  void Post(const std::string& line);
  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void OnAction(int success);
  bool _greeted = false;
  std::vector<std::string> _shown;
  glam::GameEngine* _ge = nullptr;
  gs::SubscriptionId _subscription = 0;
  float _idle = 0;
  int _next = 0;
  gs::Random _random;
  bool _seeded = false;
};

// Coloured dots under the order text, one per colour the stage asks for, each with a dark rim (so
// white shows on the white card) and the colour's name; a colour asked twice is one dot named
// "Red \u00d72". The dot of a colour fully picked fades and gets a tick. Reads the show's current
// stage and remaining colours.
class OrderSwatches : public gs::Behaviour<OrderSwatches> {
 public:
  struct Dot {
    gs::Object* root = nullptr;  // moved along the row
    gs::Image* fill = nullptr;   // takes the colour
    gs::Object* tick = nullptr;
    gs::Text* name = nullptr;
  };
  std::vector<Dot> dots;
  float pitch = 270.0f;
  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void Update() override;
};

// Shows one of the HUD's ribbons and backgrounds when the end panel opens (it cycles them from
// the level number, so consecutive shows end differently), and fits the subtitle and the stars
// to the outcome. A win also shows what the show earned and the collect controls; the controls
// go away once one of them has been used.
class EndPanelDecor : public gs::Behaviour<EndPanelDecor> {
 public:
  glam::CanvasController* hud = nullptr;
  gs::Text* subtitle = nullptr;
  gs::Object* stars = nullptr;
  gs::Object* rewardBadge = nullptr;
  gs::Object* collectRow = nullptr;
  gs::Object* wallet = nullptr;  // the player's total, shown with the panel
  std::string winSubtitle = "what a show!";
  std::string loseSubtitle = "oh no... the chat left";
  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace content
