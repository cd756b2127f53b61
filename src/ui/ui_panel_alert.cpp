/*
 * Builds and runs the modal alert box. Build creates the widgets hidden, and ShowAlert fills them,
 * picks the buttons for the type and takes the back key. A button handler, the back key or the
 * countdown in Update then leads to CloseAlert, which hides the box and reports the id and result
 * to the host. The flag _isShow marks an open alert and gates the back key, the countdown and
 * Answer. One box serves every alert, so each ShowAlert overwrites the id, type and delay of the
 * last.
 */
#include "ui/ui_panel_alert.hpp"

#include <utility>

#include "engine/enum_names.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "ui/ui_back_key.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

namespace {

// Indexed like _btn, the button names and the captions; ButtonFor relies on this order to turn a
// result into a button. TIME has no entry because no button reports it.
constexpr std::array<UIPanelAlert::RESULT, UIPanelAlert::kButtonCount> kButtonResults{
    UIPanelAlert::RESULT::CLOSE, UIPanelAlert::RESULT::YES, UIPanelAlert::RESULT::NO};

constexpr std::array<const char*, UIPanelAlert::kButtonCount> kButtonTerms{
    "Popup/TEXT_BTN_OK", "Popup/TEXT_BTN_YES", "Popup/TEXT_BTN_NO"};

// Creates a node with its rectangle set in the parent's terms. Where the anchors span the parent,
// the size is added to that span: the message area in the 600 x 420 box gets -60 and -200, leaving
// 540 x 220.
engine::Node* Child(engine::Node* i_parent, const char* i_name, engine::Vec2 i_anchorMin,
                    engine::Vec2 i_anchorMax, engine::Vec2 i_position, engine::Vec2 i_size) {
  engine::Node* node = engine::World::Current().CreateNode(i_name, i_parent);
  engine::RectData& r = node->rect();
  r.anchorMin = i_anchorMin;
  r.anchorMax = i_anchorMax;
  r.anchoredPosition = i_position;
  r.sizeDelta = i_size;
  return node;
}

engine::ui::Text* AddText(engine::Node* i_node, int i_size, engine::Color i_color) {
  auto* text = i_node->AddComponent<engine::ui::Text>();
  text->fontSize = i_size;
  text->color = i_color;
  text->alignment = engine::ui::TextAnchor::MIDDLE_CENTER;
  return text;
}

}  // namespace

engine::Node* UIPanelAlert::Build(engine::Node* i_parent) {
  const engine::Vec2 centre{0.5f, 0.5f};
  // Full screen, so the taps behind an open alert go nowhere.
  engine::Node* panel = Child(i_parent, "PanelAlert", {0.f, 0.f}, {1.f, 1.f}, {}, {});
  auto* dim = panel->AddComponent<engine::ui::Image>();
  dim->color = {0.f, 0.f, 0.f, 0.55f};

  engine::Node* back = Child(panel, "Back", centre, centre, {0.f, 0.f}, {600.f, 420.f});
  back->AddComponent<engine::ui::Image>()->color = {0.13f, 0.12f, 0.16f, 0.96f};

  engine::Node* title = Child(back, "TextTitle", {0.f, 1.f}, {1.f, 1.f}, {0.f, -45.f}, {-40.f, 60.f});
  engine::ui::Text* textTitle = AddText(title, 34, {1.f, 0.86f, 0.4f, 1.f});
  engine::Node* info = Child(back, "TextInfo", {0.f, 0.f}, {1.f, 1.f}, {0.f, 20.f}, {-60.f, -200.f});
  engine::ui::Text* textInfo = AddText(info, 30, engine::Color::white());

  auto* alert = panel->AddComponent<UIPanelAlert>();
  alert->_trBack = back;
  alert->_textTitle = textTitle;
  alert->_textInfo = textInfo;
  // Close in the middle; yes on the left and no on the right.
  const std::array<float, kButtonCount> x{0.f, -140.f, 140.f};
  const std::array<const char*, kButtonCount> names{"BtnClose", "BtnYes", "BtnNo"};
  for (int i = 0; i < kButtonCount; ++i) {
    engine::Node* btnNode =
        Child(back, names[static_cast<std::size_t>(i)], {0.5f, 0.f}, {0.5f, 0.f},
              {x[static_cast<std::size_t>(i)], 70.f}, {220.f, 84.f});
    // Only the no button is grey; close and yes share the orange.
    btnNode->AddComponent<engine::ui::Image>()->color =
        i == 2 ? engine::Color{0.45f, 0.45f, 0.5f, 1.f} : engine::Color{0.95f, 0.62f, 0.15f, 1.f};
    auto* button = btnNode->AddComponent<engine::ui::Button>();
    engine::Node* caption = Child(btnNode, "Text", {0.f, 0.f}, {1.f, 1.f}, {}, {});
    engine::ui::Text* textBtn = AddText(caption, 30, engine::Color::white());
    textBtn->SetText(engine::Localization::Get(kButtonTerms[static_cast<std::size_t>(i)]));
    alert->_btn[static_cast<std::size_t>(i)] = button;
    alert->_textBtn[static_cast<std::size_t>(i)] = textBtn;
  }
  alert->BindButtons();
  // The box stays hidden until ShowAlert activates the node.
  panel->SetActive(false);
  return panel;
}

void UIPanelAlert::BindButtons() {
  // Both Build and ShowAlert call this, so the flag keeps a second call from adding the handlers
  // again, which would report one press twice.
  if (_bound) return;
  _bound = true;
  if (_btn[0] != nullptr) _btn[0]->onClick.Add<&UIPanelAlert::OnClickClose>(this);
  if (_btn[1] != nullptr) _btn[1]->onClick.Add<&UIPanelAlert::OnClickOK>(this);
  if (_btn[2] != nullptr) _btn[2]->onClick.Add<&UIPanelAlert::OnClickCancel>(this);
}

void UIPanelAlert::ShowAlert(int32_t i_idAlert, TYPE i_type, std::string i_strTitle, std::string i_strInfo,
                             float i_delay) {
  // Covers an alert whose buttons were assigned without Build; after Build it does nothing.
  BindButtons();
  _idAlert = i_idAlert;
  _type = i_type;
  _delay = i_delay;
  if (_textTitle != nullptr) _textTitle->SetText(std::move(i_strTitle));
  if (_textInfo != nullptr) _textInfo->SetText(std::move(i_strInfo));

  // All buttons go off first, because the previous alert may have been of another type: a YESNO
  // box reused for CLOSE would otherwise keep yes and no beside the close button.
  for (engine::ui::Button* button : _btn) {
    if (button != nullptr) button->node()->SetActive(false);
  }
  auto show = [this](int i_index) {
    if (engine::ui::Button* button = _btn[static_cast<std::size_t>(i_index)]) button->node()->SetActive(true);
  };
  switch (i_type) {
    case TYPE::CLOSE:
      show(0);
      break;
    case TYPE::YESNO:
      show(1);
      show(2);
      break;
    // No button is shown; the countdown in Update or the back key ends this type.
    case TYPE::TIME:
      break;
  }
  _isShow = true;
  node()->SetActive(true);
  // The alert is modal: the back key answers it before anything behind it.
  UIBackKey::Register(this, UIBackKey::LAYER::ALERT, [this] { OnBackKey(); });
}

void UIPanelAlert::OnBackKey() {
  if (!_isShow) return;
  switch (_type) {
    case TYPE::CLOSE:
      CloseAlert(RESULT::CLOSE);
      break;
    case TYPE::YESNO:
      // Back counts as a refusal, so a question is never confirmed by leaving it.
      CloseAlert(RESULT::NO);
      break;
    case TYPE::TIME:
      CloseAlert(RESULT::TIME);
      break;
  }
}

// Also covers a node that is disabled without CloseAlert: the registered handler captures this
// object and must not stay behind.
void UIPanelAlert::OnDisable() { UIBackKey::Unregister(this); }

// Every ending of an alert comes through here. The host is told last, after the flag, the back key
// and the node are dealt with, so if its reaction opens another alert in this same box, nothing
// that follows hides the new one. There is no check of _isShow here; OnBackKey, Update and Answer
// make it before calling.
void UIPanelAlert::CloseAlert(RESULT i_result) {
  UIPopupManager::PlayClickSound();
  _isShow = false;
  _result = i_result;
  UIBackKey::Unregister(this);
  node()->SetActive(false);
  UIPopupManager* host = _host != nullptr ? _host : UIPopupManager::InstanceIfExists();
  // With neither an assigned host nor an existing manager, the alert still closes but its result
  // goes nowhere.
  if (host != nullptr) host->OnClickAlertButton(_idAlert, i_result);
}

void UIPanelAlert::OnClickClose() { CloseAlert(RESULT::CLOSE); }
// Serves the yes button, despite the name: the button captioned with the OK term is index 0, goes
// through OnClickClose and reports CLOSE.
void UIPanelAlert::OnClickOK() { CloseAlert(RESULT::YES); }
void UIPanelAlert::OnClickCancel() { CloseAlert(RESULT::NO); }

engine::ui::Button* UIPanelAlert::ButtonFor(RESULT i_result) const {
  for (int i = 0; i < kButtonCount; ++i) {
    if (kButtonResults[static_cast<std::size_t>(i)] == i_result) return _btn[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

// Out-of-range indexes and missing buttons count as not shown. The check uses the whole hierarchy,
// so while the box is hidden every button reads as not shown, even one left switched on.
bool UIPanelAlert::IsButtonShown(int i_index) const {
  if (i_index < 0 || i_index >= kButtonCount) return false;
  const engine::ui::Button* button = _btn[static_cast<std::size_t>(i_index)];
  return button != nullptr && button->node()->activeInHierarchy();
}

bool UIPanelAlert::Answer(RESULT i_result) {
  if (!_isShow) return false;
  engine::ui::Button* button = ButtonFor(i_result);
  // Goes through the button's own Click instead of calling CloseAlert, so the press takes the same
  // handler path as a tap. TIME finds no button and gives false.
  return button != nullptr && button->Click();
}

std::string UIPanelAlert::Title() const { return _textTitle != nullptr ? _textTitle->text() : std::string{}; }
std::string UIPanelAlert::Info() const { return _textInfo != nullptr ? _textInfo->text() : std::string{}; }

void UIPanelAlert::Update() {
  UIBackKey::Dispatch();
  // Tested after the dispatch, since the back key may just have closed the alert; counting on
  // would report it a second time.
  if (!_isShow || _type != TYPE::TIME) return;
  _delay -= engine::Time::deltaTime();
  // A delay of 0.5 with frames of 0.2 goes to 0.3, 0.1 and -0.1, closing on the third frame. A
  // zero or negative delay closes on the first one.
  if (_delay <= 0.f) CloseAlert(RESULT::TIME);
}

namespace {
// One table serves both directions, ToString and Parse, so a new type needs its entry here for
// either to know it.
constexpr auto kTypeNames =
    std::to_array<std::pair<UIPanelAlert::TYPE, std::string_view>>({{UIPanelAlert::TYPE::CLOSE, "CLOSE"},
                                                                    {UIPanelAlert::TYPE::YESNO, "YESNO"},
                                                                    {UIPanelAlert::TYPE::TIME, "TIME"}});
constexpr auto kResultNames =
    std::to_array<std::pair<UIPanelAlert::RESULT, std::string_view>>({{UIPanelAlert::RESULT::CLOSE, "CLOSE"},
                                                                      {UIPanelAlert::RESULT::YES, "YES"},
                                                                      {UIPanelAlert::RESULT::NO, "NO"},
                                                                      {UIPanelAlert::RESULT::TIME, "TIME"}});
}  // namespace

std::string_view ToString(UIPanelAlert::TYPE i_type) { return engine::enums::Name(kTypeNames, i_type); }
bool Parse(std::string_view i_name, UIPanelAlert::TYPE& o_type) {
  return engine::enums::Parse(kTypeNames, i_name, o_type);
}
std::string_view ToString(UIPanelAlert::RESULT i_result) {
  return engine::enums::Name(kResultNames, i_result);
}
bool Parse(std::string_view i_name, UIPanelAlert::RESULT& o_result) {
  return engine::enums::Parse(kResultNames, i_name, o_result);
}

}  // namespace rb
