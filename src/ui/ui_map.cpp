/*
 * Turns the mission table into tappable buttons joined by dotted paths, on one scrolling map and
 * on one cut into tabbed blocks. Both screens share the current area held by MissionManager: a tap
 * writes it through SetCurrentArea, after which the area buttons pick it up in their Update, while
 * the pins are told their selection by UIPanelMapMain. The Build functions make only the fixed
 * layout; pins and area buttons are created later by InitPanel, and reopening a screen then
 * re-reads the table. Positions run through CatmullRomPath into UIPathLine, which makes one dot
 * node per point.
 */
#include "ui/ui_map.hpp"

#include <algorithm>
#include <utility>

#include "battle/mission_info.hpp"
#include "battle/mission_info_manager.hpp"
#include "battle/mission_manager.hpp"
#include "engine/animator.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/random.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "ui/ui_close_button.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

// The static is built on first use, so the hook can be set at any point of start-up. Setting and
// calling both go through the returned reference.
std::function<void(engine::Node*)>& MapButtonHook() {
  static std::function<void(engine::Node*)> s_hook;
  return s_hook;
}

// A node without an Animator is left as it is, so callers need not check for one.
void SetTrigger(engine::Node* i_node, std::string_view i_trigger) {
  if (engine::Animator* anim = i_node->GetComponent<engine::Animator>()) anim->SetTrigger(i_trigger);
}

void SetSelectedFlag(engine::Node* i_node, bool i_selected) {
  if (engine::Animator* anim = i_node->GetComponent<engine::Animator>()) anim->SetBool("selected", i_selected);
}

using engine::Color;
using engine::Node;
using engine::Vec2;

// Without a manager area 0 counts as the current one.
int CurrentArea() {
  const MissionManager* missions = MissionManager::Instance();
  return missions != nullptr ? missions->CurMission() : 0;
}

void SetCurrentArea(int i_id) {
  if (MissionManager* missions = MissionManager::Instance()) missions->SetCurMission(i_id);
}

// Callers have to check for null, which stands for a missing table at least.
const MissionInfo* AreaById(int i_id) {
  auto* table = MissionInfoManager::Instance();
  return table != nullptr ? table->Get(i_id) : nullptr;
}

// The area buttons are placed through their local position and the tabs through the anchored one;
// the sum gives the place whichever of the two was used.
Vec2 PositionOf(const Node* i_node) {
  return {i_node->rect().anchoredPosition.x + i_node->localPosition().x,
          i_node->rect().anchoredPosition.y + i_node->localPosition().y};
}

// The tabs of the tabbed map, 214 apart and centred on the bar (which scales them to fit).
float TabX(int i_tab, int i_tabs) { return 214.f * (static_cast<float>(i_tab) - 0.5f * static_cast<float>(i_tabs - 1)); }

// A panel frame with a title and a close button; returns the body.
Node* Frame(Node* i_panel, const std::string& i_title) {
  uiw::AddImage(i_panel, {}, {0.f, 0.f, 0.f, 0.6f});
  Node* back = uiw::Child(i_panel, "Back", {0.f, 0.f}, {1.f, 1.f}, {0.f, -20.f}, {-30.f, -260.f});
  uiw::AddImage(back, "UI/PanelBack", {0.12f, 0.14f, 0.12f, 0.98f});
  uiw::AddText(uiw::Child(back, "Title", {0.f, 1.f}, {1.f, 1.f}, {0.f, -36.f}, {0.f, 60.f}), 40,
               {1.f, 0.82f, 0.25f, 1.f}, i_title);
  Node* close = uiw::Child(back, "BtnClose", {1.f, 1.f}, {1.f, 1.f}, {-45.f, -40.f}, {70.f, 70.f});
  uiw::AddButton(close, "UI/ButtonClose", {0.8f, 0.25f, 0.2f, 1.f}, "X", 34);
  close->AddComponent<UICloseButton>()->Setup(nullptr, i_panel);
  // Runs after the title and the close button exist, so the hook can reach them; what a Build
  // function adds to the body afterwards is not there yet.
  panelui::ApplyFrameHook({i_panel, back});
  return back;
}

}  // namespace

// For n points the result has (n - 1) * steps + 1 points: 4 points at 3 steps give 10. No points
// give an empty path and a single point comes back unchanged.
std::vector<Vec2> CatmullRomPath(const std::vector<Vec2>& i_points, int i_steps) {
  std::vector<Vec2> out;
  if (i_points.empty()) return out;
  if (i_points.size() == 1) return i_points;
  std::vector<Vec2> p;
  p.reserve(i_points.size() + 2);
  // Each segment needs a neighbour on both sides. Doubling the ends gives the first and last
  // segment one, so the curve starts and finishes on the given points.
  p.push_back(i_points.front());
  p.insert(p.end(), i_points.begin(), i_points.end());
  p.push_back(i_points.back());
  // A step count of zero or less becomes 1, which returns the given points themselves instead of
  // only the last one.
  const int steps = std::max(1, i_steps);
  for (std::size_t i = 1; i + 2 < p.size(); ++i) {
    const Vec2 p0 = p[i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[i + 2];
    // t stops short of 1 because the next segment starts on that very point; the last point, which
    // has no next segment, is added after the loops.
    for (int s = 0; s < steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps);
      const float t2 = t * t, t3 = t2 * t;
      // At t = 0 this is exactly p1. At t = 0.5 the weights of p0 to p3 are -0.0625, 0.5625,
      // 0.5625 and -0.0625, so the outer points only bend the curve slightly.
      out.push_back((p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
                     (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
                    0.5f);
    }
  }
  out.push_back(i_points.back());
  return out;
}

// Replaces the whole chain: the old dots are destroyed and their pointers dropped before new ones
// are made. Points are in this node's own space, so the line has to share origin and scale with
// the buttons it joins. An empty list just clears the line.
void UIPathLine::SetPoints(const std::vector<Vec2>& i_points) {
  _points = i_points;
  for (Node* dot : _dots) engine::World::Destroy(dot);
  _dots.clear();
  for (const Vec2& p : _points) {
    Node* dot = uiw::Centred(node(), "Dot", {}, {_dotSize, _dotSize});
    dot->SetLocalPosition({p.x, p.y, 0.f});
    // Dots must not catch taps meant for the buttons along the path.
    uiw::AddImage(dot, "UI/PathDot", _color)->raycastTarget = false;
    _dots.push_back(dot);
  }
}

// --- one pin ----------------------------------------------------------------------------

void UIPanelMap::SetInfo(const MissionInfo* i_info) { _info = i_info; }

void UIPanelMap::ApplyPicture() {
  if (_imagePin == nullptr) return;
  const bool open = _info != nullptr && _info->IsActivated();
  // Locked wins over selected: a closed area shows picture 2 even when it is the current one.
  _imagePin->sprite = !open ? _spr[2] : (_isSelected ? _spr[1] : _spr[0]);
}

// Reads the table entry again, so a newly opened area gets its picture, colour and working button
// here. Selection is left to SetSelected.
void UIPanelMap::Refresh() {
  if (_info == nullptr) return;
  // With no _rt set, the pin's own node is the one moved.
  Node* rt = _rt != nullptr ? _rt : node();
  rt->rect().anchoredPosition = {_info->_xPos, _info->_yPos};
  if (_textName != nullptr) _textName->SetText(_info->Name());
  // Ids count from 0 and the player sees them from 1: _id 0 reads "1".
  if (_textID != nullptr) _textID->SetText(std::to_string(_id + 1));
  const bool open = _info->IsActivated();
  ApplyPicture();
  if (_btn != nullptr) _btn->interactable = open;
  const Color textColor = open ? Color::white() : kLockedText;
  if (_textName != nullptr) _textName->color = textColor;
  if (_textID != nullptr) _textID->color = textColor;
  // Has to follow SetText, as the plate is sized from the new name: a text 84 wide gets a plate of
  // 100.
  if (_rtName != nullptr && _textName != nullptr) _rtName->rect().sizeDelta = {_textName->preferredWidth() + 16.f, 32.f};
}

// An unchanged value returns at once, so the animator flag is set only on a real change. A change
// of the open state alone therefore has to come through Refresh.
void UIPanelMap::SetSelected(bool i_isSelected) {
  if (_isSelected == i_isSelected) return;
  _isSelected = i_isSelected;
  ApplyPicture();
  if (_btn != nullptr) _btn->interactable = _info != nullptr && _info->IsActivated();
  _animSelected = i_isSelected;
  SetSelectedFlag(node(), i_isSelected);
}

// The pin only reports its index; the map decides for all pins, so that the earlier selection is
// cleared too.
void UIPanelMap::OnClickMap() {
  UIPopupManager::PlayClickSound();
  if (_mapMain != nullptr) _mapMain->OnClickMap(_id);
}

// --- the map of every area --------------------------------------------------------------

Node* UIPanelMapMain::Build(Node* i_parent) {
  Node* panel = uiw::Fill(i_parent, "PanelMap");
  Node* back = Frame(panel, engine::Localization::Get("MENU_MAP"));
  auto* map = panel->AddComponent<UIPanelMapMain>();

  Node* view = uiw::Child(back, "View", {0.f, 0.f}, {1.f, 1.f}, {0.f, 60.f}, {-20.f, -260.f});
  uiw::AddImage(view, "UI/MapBack", {0.2f, 0.3f, 0.18f, 1.f});
  Node* content = uiw::Child(view, "Content", {0.f, 0.f}, {1.f, 0.f}, {0.f, 0.f}, {0.f, 400.f});
  // With anchors and pivot on the bottom edge the content grows upwards, and pin heights are
  // measured from the bottom.
  content->rect().pivot = {0.5f, 0.f};
  // Content scrolled out of the view is cut at its edges.
  view->AddComponent<engine::ui::RectMask>();
  auto* scroll = view->AddComponent<engine::ui::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  // The line and the pin root hang from the same point, the middle of the content's bottom edge,
  // so a table position means the same place in both.
  map->_lineActive = uiw::Child(content, "LineActive", {0.5f, 0.f}, {0.5f, 0.f}, {}, {0.f, 0.f})->AddComponent<UIPathLine>();
  map->_lineActive->_color = {1.f, 0.85f, 0.35f, 1.f};
  map->_trRoot = uiw::Child(content, "Pins", {0.5f, 0.f}, {0.5f, 0.f}, {}, {0.f, 0.f});

  Node* info = uiw::Child(back, "Info", {0.f, 0.f}, {1.f, 0.f}, {0.f, 110.f}, {-40.f, 170.f});
  uiw::AddImage(info, "UI/InfoBack", {0.f, 0.f, 0.f, 0.5f});
  map->_textAreaName = uiw::AddText(uiw::Child(info, "TextAreaName", {0.f, 1.f}, {1.f, 1.f}, {0.f, -30.f}, {0.f, 44.f}), 32,
                                    {1.f, 0.82f, 0.25f, 1.f});
  map->_textName = uiw::AddText(uiw::Child(info, "TextName", {0.f, 1.f}, {1.f, 1.f}, {0.f, -70.f}, {0.f, 34.f}), 26,
                                Color::white());
  map->_textInfo = uiw::AddText(uiw::Child(info, "TextInfo", {0.f, 0.f}, {1.f, 0.f}, {0.f, 40.f}, {-20.f, 60.f}), 22,
                                {0.85f, 0.85f, 0.85f, 1.f});
  map->_textInfo->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  return panel;
}

void UIPanelMapMain::Start() {
  Invoke(&UIPanelMapMain::InitPanel, 0.1f);
}

// Before InitPanel has run there are no pins to refresh, and the first opening is left to Start.
// Later openings update the pins that exist.
void UIPanelMapMain::OnEnable() {
  if (_isInit) Invoke(&UIPanelMapMain::Refresh, 0.1f);
}

// Reaches only buttons created after this call, so it has to be set before InitPanel runs. An
// empty function turns the hook off.
void SetMapButtonHook(std::function<void(engine::Node*)> i_hook) { MapButtonHook() = std::move(i_hook); }

// The pin keeps the address of i_info, so the caller must pass an entry that outlives the pin, not
// a temporary copy.
UIPanelMap* UIPanelMapMain::CreatePin(const MissionInfo& i_info, int i_index) {
  Node* pin = uiw::Child(_trRoot, "Map" + std::to_string(i_index), {0.5f, 0.f}, {0.5f, 0.f}, {}, {60.f, 60.f});
  pin->SetLocalScale({1.f, 1.f, 1.f});
  auto* map = pin->AddComponent<UIPanelMap>();
  map->_imagePin = uiw::AddImage(pin, map->_spr[0], Color::white());
  map->_btn = pin->AddComponent<engine::ui::Button>();
  map->_btn->onClick.Add<&UIPanelMap::OnClickMap>(map);
  // The hook gets the pin with its picture and button in place, but before the texts, _info and
  // _id are set.
  if (MapButtonHook()) MapButtonHook()(pin);
  map->_textID = uiw::AddText(uiw::Fill(pin, "TextID"), 24, Color::white());
  Node* plate = uiw::Centred(pin, "Name", {0.f, -46.f}, {100.f, 32.f});
  map->_imageTextBack = uiw::AddImage(plate, "UI/NamePlate", {0.f, 0.f, 0.f, 0.6f});
  map->_imageTextBack->raycastTarget = false;
  map->_textName = uiw::AddText(uiw::Fill(plate, "TextName"), 20, Color::white());
  map->_rtName = plate;
  map->_mapMain = this;
  map->_info = &i_info;
  // The index doubles as the area id: a tap stores it as the current area, and AreaById looks that
  // number up as a key. This relies on ids running from 0 without gaps in table order.
  map->_id = i_index;
  return map;
}

// Builds the pins from scratch and may run again: the old pins are destroyed and _listMap is
// emptied first, so no pointer to a dead pin stays behind.
void UIPanelMapMain::InitPanel() {
  if (_trRoot == nullptr) return;
  for (Node* child : _trRoot->children()) engine::World::Destroy(child);
  _listMap.clear();
  auto* table = MissionInfoManager::Instance();
  const int current = CurrentArea();
  std::vector<Vec2> points;
  float top = 0.f;
  if (table != nullptr) {
    int i = 0;
    for (const auto& [id, info] : table->GetDictionary()) {
      UIPanelMap* pin = CreatePin(info, i);
      pin->Refresh();
      pin->SetSelected(i == current);
      _listMap.push_back(pin);
      points.push_back({info._xPos, info._yPos});
      // The highest pin sets the height of the content below: a top of 1800 gives 2000, and an
      // empty table gives 200.
      top = std::max(top, info._yPos);
      ++i;
    }
  }
  // The points follow table order, so that order is also the course of the path. Without areas the
  // line is cleared.
  if (_lineActive != nullptr) _lineActive->SetPoints(CatmullRomPath(points, 3));
  // The content grows to hold every pin.
  if (Node* content = _trRoot->parent()) content->rect().sizeDelta.y = top + 200.f;
  _isInit = true;
  SetInfo(AreaById(current));
}

// Works on the existing pins. The path and the content height are computed only in InitPanel, so a
// change of table positions or of the number of areas needs that instead.
void UIPanelMapMain::Refresh() {
  const int current = CurrentArea();
  for (UIPanelMap* pin : _listMap) {
    pin->Refresh();
    pin->SetSelected(pin->_id == current);
  }
  SetInfo(AreaById(current));
}

// Null leaves the texts of the area shown before.
void UIPanelMapMain::SetInfo(const MissionInfo* i_info) {
  if (i_info == nullptr) return;
  if (_textName != nullptr) _textName->SetText(i_info->Name());
  if (_textInfo != nullptr) _textInfo->SetText(i_info->_info);
  if (_textAreaName != nullptr) _textAreaName->SetText("Area " + std::to_string(i_info->_id + 1) + ".  " + i_info->Name());
}

// Goes through every pin so that the old selection goes off as the new one comes on. Locked areas
// are kept out earlier, by the button Refresh makes non-interactable; another caller would have to
// check IsActivated itself.
void UIPanelMapMain::OnClickMap(int i_id) {
  for (UIPanelMap* pin : _listMap) {
    const bool selected = pin->_id == i_id;
    pin->SetSelected(selected);
    if (selected) SetInfo(pin->_info);
  }
  SetCurrentArea(i_id);
  engine::Log("OnClickMap CurMission : " + std::to_string(i_id));
}

// Sets only the closing trigger; the node is not hidden here.
void UIPanelMapMain::PanelClose() { SetTrigger(node(), UIPanel::kCloseTrigger); }

// --- one area button --------------------------------------------------------------------

void UIPanelArea::ApplyPicture() {
  if (_imageAreaIcon == nullptr) return;
  // The order differs from UIPanelMap: here 0 is the selected picture and 1 the open one.
  _imageAreaIcon->sprite = _isActive ? (_isSelected ? _spr[0] : _spr[1]) : _spr[2];
}

// Binds the slot to an area. Whether it is open is read only here, so an area opened later shows
// after the next call, while Update keeps the selection current. Null leaves the slot as it was.
void UIPanelArea::SetAreaInfo(const MissionInfo* i_info) {
  if (i_info == nullptr) return;
  _info = i_info;
  _idMap = i_info->_id;
  _isActive = i_info->IsActivated();
  if (_btn != nullptr) _btn->interactable = _isActive;
  _isSelected = _idMap == CurrentArea();
  if (_textAreaName != nullptr) _textAreaName->SetText(std::to_string(_idMap + 1));
  ApplyPicture();
}

// Polls the current area, so the selection also follows when something other than a tap changes
// it. A slot that never got an area keeps _idMap at -1 and stays locked.
void UIPanelArea::Update() {
  if (_idMap < 0) return;
  _isSelected = _idMap == CurrentArea();
  _animSelected = _isSelected;
  SetSelectedFlag(node(), _isSelected);
  ApplyPicture();
}

// Only stores the id; this button and the one selected before change their pictures in their next
// Update.
void UIPanelArea::OnClickArea() {
  UIPopupManager::PlayClickSound();
  if (_idMap >= 0) SetCurrentArea(_idMap);
}

// --- a block of 100 areas ---------------------------------------------------------------

void UIPanelSubMap::Start() { InitPanel(); }

void UIPanelSubMap::OnEnable() { Enable(); }

// Before InitPanel there are no slots to fill, and InitPanel fills them itself at its end. Later
// openings read again which areas are open.
void UIPanelSubMap::Enable() {
  if (_isInit) InitPanelInfo();
}

// Builds the slots once, so the random scatter stays the same while the block lives. Without
// _trContent the flag stays unset and a later call can still build.
void UIPanelSubMap::InitPanel() {
  if (_isInit || _trContent == nullptr) return;
  _isInit = true;
  for (Node* child : _trContent->children()) engine::World::Destroy(child);
  _listMap.clear();
  const int dx = std::max(1, _dx);
  for (int i = 0; i < kSlots; ++i) {
    Node* button = uiw::Centred(_trContent, "Area" + std::to_string(i), {}, {56.f, 56.f});
    button->SetLocalScale({1.f, 1.f, 1.f});
    // a counts rows from the bottom and b from the top; the parity of b turns every other row
    // round. With 10 by 10, slots 0 to 9 run left to right in the bottom row (b = 9), and slot 10
    // (b = 8) takes column 9, right above slot 9.
    const int a = i / dx;
    const int b = _dy - 1 - a;
    const int column = b % 2 == 0 ? dx - 1 - i % dx : i % dx;
    const float r = engine::Random::Range(-30.f, 30.f);
    const float x = _tx * (static_cast<float>(column) - (static_cast<float>(dx) * 0.5f - 0.5f));
    // Centres the grid on the node: b = 9 gives -522 plus the scatter. Neighbouring rows are 116
    // apart and can come 60 closer, which leaves 56, the height of a button.
    const float y = r - _ty * (static_cast<float>(b) - (static_cast<float>(_dy) * 0.5f - 0.5f));
    button->SetLocalPosition({x, y, 0.f});
    auto* area = button->AddComponent<UIPanelArea>();
    area->_imageAreaIcon = uiw::AddImage(button, area->_spr[2], Color::white());
    area->_btn = button->AddComponent<engine::ui::Button>();
    // Stays off until SetAreaInfo finds an open area for the slot.
    area->_btn->interactable = false;
    area->_btn->onClick.Add<&UIPanelArea::OnClickArea>(area);
    area->_textAreaName = uiw::AddText(uiw::Fill(button, "Text"), 22, Color::white());
    if (MapButtonHook()) MapButtonHook()(button);
    _listMap.push_back(area);
  }
  InitPanelInfo();
}

// Fills the slots from the table and redraws both lines. It reads the positions of the buttons, so
// they must be placed before.
void UIPanelSubMap::InitPanelInfo() {
  int p = 0;
  for (int i = 0; i < static_cast<int>(_listMap.size()); ++i) {
    const MissionInfo* info = AreaById(_idStart + i);
    if (info == nullptr) continue;
    _listMap[static_cast<std::size_t>(i)]->SetAreaInfo(info);
    // Keeps the last open slot, even if a slot before it is closed; with none open p stays 0.
    if (info->IsActivated()) p = i;
  }
  _activePoint = p;
  engine::Log("SetActivePoint : " + std::to_string(p));
  auto part = [this](UIPathLine* i_line, int i_start, int i_end) {
    // The count logged is the slots of the part plus the two doubled ends of the curve: 0 to 9
    // logs 12.
    engine::Log("SetSpliePoint Count : " + std::to_string(i_start) + " - " + std::to_string(i_end) +
                " / count = " + std::to_string(i_end - i_start + 3));
    if (i_line == nullptr) return;
    std::vector<Vec2> points;
    for (int i = i_start; i <= i_end && i < static_cast<int>(_listMap.size()); ++i) {
      points.push_back(PositionOf(_listMap[static_cast<std::size_t>(i)]->node()));
    }
    i_line->SetPoints(CatmullRomPath(points, 5));
  };
  const int last = kSlots - 1;
  // Slot p belongs to both parts, so the two lines meet there. With p = 20 the open part has 21
  // points and 101 dots, the other 80 points and 396 dots.
  part(_lineActive, 0, p);
  part(_lineDeactive, p, last);
  // A part with a single slot would be a lone dot, so it is hidden.
  if (_lineActive != nullptr) _lineActive->node()->SetActive(p != 0);
  if (_lineDeactive != nullptr) _lineDeactive->node()->SetActive(p != last);
}

// --- the tabbed map ---------------------------------------------------------------------

Node* UIPanelMapMain2::Build(Node* i_parent) {
  Node* panel = uiw::Fill(i_parent, "PanelMap2");
  Node* back = Frame(panel, engine::Localization::Get("MENU_MAP2"));
  auto* map = panel->AddComponent<UIPanelMapMain2>();
  auto* table = MissionInfoManager::Instance();
  const int areas = table != nullptr && table->Count() > 0 ? table->Count() : UIPanelSubMap::kSlots;
  // Rounds up, so a part-filled block gets its own tab: 250 areas give 349 / 100 = 3. Without a
  // table one block is made.
  const int tabs = std::max(1, (areas + UIPanelSubMap::kSlots - 1) / UIPanelSubMap::kSlots);
  // The tab positions are laid out for three; more tabs share the width.
  const float scale = std::min(1.f, 3.f / static_cast<float>(tabs));
  Node* bar = uiw::Child(back, "Tabs", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -110.f}, {0.f, 0.f});
  bar->SetLocalScale({scale, scale, 1.f});
  map->_trTapCursor = uiw::Centred(bar, "Cursor", {}, {210.f, 80.f});
  uiw::AddImage(map->_trTapCursor, "UI/TabCursor", {1.f, 0.8f, 0.3f, 0.35f})->raycastTarget = false;
  for (int k = 0; k < tabs; ++k) {
    Node* tab = uiw::Centred(bar, "Tab" + std::to_string(k), {TabX(k, tabs), -10.5f}, {210.f, 61.f});
    engine::ui::Button* button = uiw::AddButton(tab, "UI/Tab", {0.3f, 0.35f, 0.3f, 1.f},
                                                std::to_string(k * 100 + 1) + "-" + std::to_string(k * 100 + 100), 28);
    button->onClick.Add(map, [map, k] { map->OnClickTap(k); });
    map->_trTapButton.push_back(tab);

    Node* sub = uiw::Child(back, "SubMap" + std::to_string(k), {0.f, 0.f}, {1.f, 1.f}, {0.f, -40.f}, {-20.f, -260.f});
    uiw::AddImage(sub, "UI/MapBack", {0.2f, 0.28f, 0.2f, 1.f});
    auto* block = sub->AddComponent<UIPanelSubMap>();
    // Each block starts where the one before ends: tab 2 holds ids 200 to 299, labelled 201-300.
    block->_idStart = k * UIPanelSubMap::kSlots;
    block->_lineDeactive = uiw::Centred(sub, "LineDeactive", {}, {0.f, 0.f})->AddComponent<UIPathLine>();
    block->_lineDeactive->_color = {0.5f, 0.5f, 0.5f, 0.8f};
    block->_lineActive = uiw::Centred(sub, "LineActive", {}, {0.f, 0.f})->AddComponent<UIPathLine>();
    block->_lineActive->_color = {1.f, 0.85f, 0.35f, 1.f};
    block->_trContent = uiw::Centred(sub, "Content", {}, {0.f, 0.f});
    // The whole grid (buttons of 56, scatter of 60) inside the block, with a margin.
    const engine::Vec2 room = engine::ui::LocalSizeOf(sub) - engine::Vec2{20.f, 20.f};
    const float gridW = block->_tx * static_cast<float>(block->_dx - 1) + 56.f;
    const float gridH = block->_ty * static_cast<float>(block->_dy - 1) + 56.f + 60.f;
    // The default grid is 920 by 1160. A room of 690 by 1000 gives 0.75 and 0.86, and the smaller
    // wins; the block is never enlarged.
    const float fit = std::min({1.f, room.x / gridW, room.y / gridH});
    // Lines and buttons take the same scale, or the dots would drift away from the buttons they
    // join.
    for (Node* layer : {block->_lineDeactive->node(), block->_lineActive->node(), block->_trContent}) {
      layer->SetLocalScale({fit, fit, 1.f});
    }
    map->_objSubPanel.push_back(sub);
    sub->SetActive(k == 0);
  }
  return panel;
}

void UIPanelMapMain2::OnEnable() {
  // Opens on the block of the current area.
  const int tab = CurrentArea() / UIPanelSubMap::kSlots;
  // Area 250 opens tab 2. An area outside the tabs, or a call before the tabs exist, changes
  // nothing.
  if (tab >= 0 && tab < static_cast<int>(_trTapButton.size())) OnClickTap(tab);
}

void UIPanelMapMain2::OnClickTap(int i_index) {
  UIPopupManager::PlayClickSound();
  _curTab = i_index;
  const int tabs = static_cast<int>(_trTapButton.size());
  for (int k = 0; k < tabs; ++k) {
    engine::RectData& r = _trTapButton[static_cast<std::size_t>(k)]->rect();
    if (k == i_index) {
      // The chosen tab is taller but keeps its lower edge: -1 - 40 and -10.5 - 30.5 both give -41.
      r.sizeDelta = {210.f, 80.f};
      r.anchoredPosition = {TabX(k, tabs), -1.f};
      if (_trTapCursor != nullptr) {
        _trTapCursor->rect().sizeDelta = r.sizeDelta;
        _trTapCursor->rect().anchoredPosition = r.anchoredPosition;
      }
    } else {
      r.sizeDelta = {210.f, 61.f};
      r.anchoredPosition = {TabX(k, tabs), -10.5f};
    }
  }
  // Leaves one block active. Showing a built block runs its OnEnable, which reads its areas again.
  for (int k = 0; k < static_cast<int>(_objSubPanel.size()); ++k) {
    if (_objSubPanel[static_cast<std::size_t>(k)] != nullptr) _objSubPanel[static_cast<std::size_t>(k)]->SetActive(k == i_index);
  }
}

void UIPanelMapMain2::PanelClose() {
  _anim = UIPanel::kCloseTrigger;
  SetTrigger(node(), UIPanel::kCloseTrigger);
}

}  // namespace rb
