/*
 * Builds the plate and scroll list that panels share. MakeFrame lays out the backdrop, plate,
 * title and close button, attaches the banner spacing and finally passes the frame to the scene's
 * hook; a caller then adds its own content, such as a list from MakeList. A hook reaches only
 * frames built or passed to ApplyFrameHook after it is set.
 */
#include "ui/ui_panel_frame.hpp"

#include <utility>

#include "engine/node.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "player/user_data.hpp"
#include "ui/ui_close_button.hpp"
#include "ui/ui_widgets.hpp"

namespace rb::panelui {

namespace {
std::function<void(const Frame&)>& FrameHook() {
  // Created on first use, so it exists whenever a hook is set; empty means no hook.
  static std::function<void(const Frame&)> s_hook;
  return s_hook;
}
}  // namespace

void SetFrameHook(std::function<void(const Frame&)> i_hook) { FrameHook() = std::move(i_hook); }

void ApplyFrameHook(const Frame& i_frame) {
  if (FrameHook()) FrameHook()(i_frame);
}

Frame MakeFrame(engine::Node* i_parent, const std::string& i_name, const std::string& i_title) {
  Frame frame;
  frame.panel = uiw::Fill(i_parent, i_name);
  // The backdrop takes the taps that miss the plate, so they never strike the rock.
  uiw::AddImage(frame.panel, {}, {0.f, 0.f, 0.f, 0.6f});
  frame.back = uiw::Child(frame.panel, "Back", {0.f, 0.f}, {1.f, 1.f}, {0.f, -10.f}, {-24.f, -60.f});
  uiw::AddImage(frame.back, "UI/Panel", {0.11f, 0.1f, 0.15f, 0.98f});
  uiw::AddText(uiw::Child(frame.back, "Title", {0.f, 1.f}, {1.f, 1.f}, {0.f, -44.f}, {-160.f, 64.f}), 40, kTitle,
               i_title);
  engine::Node* close = uiw::Child(frame.back, "BtnClose", {1.f, 1.f}, {1.f, 1.f}, {-52.f, -46.f}, {80.f, 80.f});
  uiw::AddButton(close, "UI/Close", {0.85f, 0.3f, 0.25f, 1.f});
  close->AddComponent<UICloseButton>()->Setup(nullptr, frame.panel);
  frame.panel->AddComponent<BannerClearance>()->_back = frame.back;
  ApplyFrameHook(frame);
  return frame;
}

List MakeList(engine::Node* i_parent, float i_top, float i_bottom, float i_width) {
  List list;
  // The view is stretched to its parent, so the margins become a shift and a shrink: top 90 and
  // bottom 130 move its centre up 20 and take 220 off its height.
  list.view = uiw::Child(i_parent, "View", {0.f, 0.f}, {1.f, 1.f}, {0.f, (i_bottom - i_top) * 0.5f},
                         {-20.f, -(i_top + i_bottom)});
  uiw::AddImage(list.view, {}, {0.f, 0.f, 0.f, 0.25f});
  list.content = uiw::Child(list.view, "Content", {0.5f, 1.f}, {0.5f, 1.f}, {}, {i_width, 0.f});
  // With the pivot at the top, setting the height later extends the content downwards.
  list.content->rect().pivot = {0.5f, 1.f};
  // Rows scrolled out of the view are cut at its edges.
  list.view->AddComponent<engine::ui::RectMask>();
  list.scroll = list.view->AddComponent<engine::ui::ScrollRect>();
  list.scroll->content = list.content;
  list.scroll->horizontal = false;
  return list;
}

void BannerClearance::OnEnable() {
  if (_back == nullptr) return;
  const UserData* user = UserData::Instance();
  // Read at each opening: a purchase in the shop can turn banners off meanwhile.
  const float clearance = user != nullptr && user->_isAdsBanner ? kClearance : 0.f;
  // Only the difference is applied, so reopening does not add up. Banners turned on give 110: the
  // height loses 110 and the centre rises 55, which lifts the foot by 110 and leaves the top edge
  // where it was; turned off, -110 undoes it.
  const float change = clearance - _applied;
  if (change == 0.f) return;
  engine::RectData& rect = _back->rect();
  rect.sizeDelta.y -= change;
  rect.anchoredPosition.y += change * 0.5f;
  _applied = clearance;
}

void PagesClose::PanelClose() {
  for (engine::Node* page : _pages) {
    // Hidden pages are skipped, so only an open one's receivers run.
    if (page == nullptr || !page->activeSelf()) continue;
    for (IPanelCloseReceiver* receiver : page->GetComponents<IPanelCloseReceiver>()) receiver->PanelClose();
  }
}

float ScrollOf(const engine::Node* i_content, float i_offset) {
  return i_content != nullptr ? i_content->rect().anchoredPosition.y + i_offset : i_offset;
}

}  // namespace rb::panelui
