#pragma once
// The frame the progression panels share: a dimmed full-screen backdrop, a back plate with
// a title and a close button, and a vertical scroll list whose content hangs from the top
// of its viewport (rows are placed by anchored position from the content's top-left corner).
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "ui/ui_panel.hpp"

namespace engine {
class Node;
namespace ui {
class ScrollRect;
}
}  // namespace engine

namespace rb::panelui {

struct Frame {
  engine::Node* panel = nullptr;  // the node a menu entry shows and hides
  engine::Node* back = nullptr;   // the plate with the title
};

struct List {
  engine::Node* view = nullptr;
  engine::Node* content = nullptr;
  engine::ui::ScrollRect* scroll = nullptr;
};

// A panel named i_name under i_parent with its title and close button.
Frame MakeFrame(engine::Node* i_parent, const std::string& i_name, const std::string& i_title);
// Called with each frame MakeFrame builds (the scene gives the plate its opening motion).
void SetFrameHook(std::function<void(const Frame&)> i_hook);
// Runs the hook on a frame built elsewhere (the map panels build their own).
void ApplyFrameHook(const Frame& i_frame);
// A scroll list in i_parent: i_top and i_bottom are the margins from the parent's edges,
// the content i_width wide.
List MakeList(engine::Node* i_parent, float i_top, float i_bottom, float i_width);

// How far a list is scrolled: the content's anchored y plus the list's own offset.
float ScrollOf(const engine::Node* i_content, float i_offset);

// On a panel made of tab pages: closing the panel closes the page that is open.
class PagesClose : public engine::Behaviour, public IPanelCloseReceiver {
 public:
  void PanelClose() override;
  std::vector<engine::Node*> _pages;
};

// Keeps a panel's plate above the banner advertisement while banners are on: the banner is
// drawn over everything, so the rows and buttons at the plate's foot would sit under it.
class BannerClearance : public engine::Behaviour {
 public:
  // The full-width banner's height plus a small gap.
  static constexpr float kClearance = 110.f;
  void OnEnable() override;
  engine::Node* _back = nullptr;
  float _applied = 0.f;
};

inline constexpr engine::Color kTitle{1.f, 0.82f, 0.25f, 1.f};
inline constexpr engine::Color kRowBack{0.16f, 0.15f, 0.21f, 0.96f};

}  // namespace rb::panelui
