/*
 * Builds the settings panel as a node tree and connects its widgets to the user record. A slider,
 * button or dropdown handler stores the new value through UserData and raises `_isUpdated`, which
 * makes `OnDisable` save the settings; `OnEnable` does the reverse and shows the stored values
 * without firing the handlers. Cloud save and load are chains of callbacks: a yes/no alert, then
 * the user record, then the achievements, with `_cloudMode` telling the shared callback which of
 * the two steps has just finished. Listeners for the alert and the cloud are added for one run and
 * removed when it ends.
 */
#include "ui/ui_panel_setting.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "audio/sound_manager.hpp"
#include "data/util.hpp"
#include "engine/device.hpp"
#include "engine/enum_names.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "player/social_manager.hpp"
#include "player/user_data.hpp"
#include "progression/achieve_info_manager.hpp"
#include "ui/ui_game_menu.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_save_transfer.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// The position in this array is the volume index used throughout the class: 0 for BGM, 1 for SFX,
// 2 for voice. `kAdd`, `kSlide`, `VolumeOf` and `SetVolume` rely on the same order, so a change
// here has to be made in all of them.
constexpr std::array<const char*, UIPanelSetting::kVolumeCount> kVolumeTerms{"TEXT_BGM", "TEXT_SFX", "TEXT_VOICE"};
// Indexed by the number behind a FRAGMENT value, so the order has to follow that enum.
constexpr std::array<const char*, 4> kFragmentTerms{"TEXT_OFF", "TEXT_LOW", "TEXT_MIDDLE", "TEXT_HIGH"};
// Last valid index of `kFragmentTerms`. It is also the slider's maximum and the upper clamp in
// both debris handlers, so it has to grow together with the term list.
constexpr int kFragmentMax = 3;
const Color kButtonColor{0.95f, 0.6f, 0.18f, 1.f};
const Color kLabelColor{0.92f, 0.92f, 0.96f, 1.f};

std::string Term(std::string_view i_term) { return engine::Localization::Get(i_term); }

// Returns the user record only once it reports that it is initialised. The slider and notation
// handlers go through this, so an event that comes earlier leaves the record untouched.
UserData* InitUser() {
  UserData* user = UserData::Instance();
  return user != nullptr && user->IsInit() ? user : nullptr;
}

// `ResetVolume` takes no value, so a new volume has to be in the user record before this is
// called.
void ApplyVolumes() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ResetVolume();
}

// A slider the player drags, whole numbers from 0 to i_max.
engine::ui::Slider* AddSlider(Node* i_node, float i_max) {
  uiw::AddImage(i_node, "UI/BarBack", {0.1f, 0.1f, 0.15f, 1.f});
  // The anchors stretch the area over the whole slider and the size is added to that, so -20 makes
  // it 20 units narrower. The handle area below uses the same inset, which keeps the end of the
  // fill and the handle in step.
  Node* area = uiw::Child(i_node, "FillArea", {0.f, 0.f}, {1.f, 1.f}, {}, {-20.f, 0.f});
  Node* fill = uiw::Fill(area, "Fill");
  // The fill and the handle take no pointer hits, so a press on either reaches the slider node
  // itself.
  uiw::AddImage(fill, "UI/BarFill", {0.3f, 0.75f, 0.4f, 1.f})->raycastTarget = false;
  Node* handleArea = uiw::Child(i_node, "HandleArea", {0.f, 0.f}, {1.f, 1.f}, {}, {-20.f, 0.f});
  // The handle is stretched in height only: 36 wide and 20 taller than its parent, so 64 high on
  // the 44-unit bars made by `AddStepRow`.
  Node* handle = uiw::Child(handleArea, "Handle", {0.f, 0.f}, {0.f, 1.f}, {}, {36.f, 20.f});
  uiw::AddImage(handle, "UI/SliderHandle", Color::white())->raycastTarget = false;
  auto* slider = i_node->AddComponent<engine::ui::Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  // The range and the whole-number mode are set before the caller adds a value listener, so this
  // setup cannot reach the panel's handlers.
  slider->SetMaxValue(i_max);
  slider->SetWholeNumbers(true);
  return slider;
}

// Labels hang from the parent's top left corner, so `i_pos.y` is negative going down.
engine::ui::Text* AddLabel(Node* i_parent, const std::string& i_name, Vec2 i_pos, Vec2 i_size, int i_fontSize,
                           const std::string& i_text = {}) {
  engine::ui::Text* text = uiw::AddText(uiw::Child(i_parent, i_name, {0.f, 1.f}, {0.f, 1.f}, i_pos, i_size), i_fontSize,
                                        kLabelColor, i_text);
  text->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  return text;
}

// A row with a label above "- [slider] +". Returns the slider; the buttons call i_onAdd.
template <class F>
engine::ui::Slider* AddStepRow(Node* i_page, UIPanelSetting* i_panel, const std::string& i_name, float i_top,
                               engine::ui::Text** o_label, const std::string& i_label, float i_max, int i_step,
                               F i_onAdd) {
  // The label sits 25 below the top of the row and the controls 90 below it. For a row at -20 that
  // gives -45 and -110.
  engine::ui::Text* label = AddLabel(i_page, i_name + "Label", {330.f, i_top - 25.f}, {560.f, 44.f}, 30, i_label);
  if (o_label != nullptr) *o_label = label;
  const float y = i_top - 90.f;
  Node* minus = uiw::Child(i_page, i_name + "Minus", {0.f, 1.f}, {0.f, 1.f}, {90.f, y}, {84.f, 84.f});
  // `i_onAdd` and the step are copied into the lambda because the click comes long after this
  // function has returned. With a step of 10, minus passes -10 and plus passes 10 to the same
  // handler.
  uiw::AddButton(minus, "UI/Button", kButtonColor, "-", 44)->onClick.Add(i_panel, [i_onAdd, i_step] { i_onAdd(-i_step); });
  Node* plus = uiw::Child(i_page, i_name + "Plus", {0.f, 1.f}, {0.f, 1.f}, {570.f, y}, {84.f, 84.f});
  uiw::AddButton(plus, "UI/Button", kButtonColor, "+", 44)->onClick.Add(i_panel, [i_onAdd, i_step] { i_onAdd(i_step); });
  Node* bar = uiw::Child(i_page, i_name + "Slider", {0.f, 1.f}, {0.f, 1.f}, {330.f, y}, {360.f, 44.f});
  return AddSlider(bar, i_max);
}

// The handler is a member function pointer that is called on the panel at click time, so one
// helper serves the whole column of game page buttons.
Node* AddWideButton(Node* i_page, const std::string& i_name, float i_y, const std::string& i_caption,
                    UIPanelSetting* i_panel, void (UIPanelSetting::*i_handler)()) {
  Node* node = uiw::Child(i_page, i_name, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, i_y}, {520.f, 96.f});
  uiw::AddButton(node, "UI/Button", kButtonColor, i_caption, 32)->onClick.Add(i_panel, [i_panel, i_handler] {
    (i_panel->*i_handler)();
  });
  return node;
}

}  // namespace

// Creates the widgets and stores in the panel those that must change later. They are filled with
// placeholder values here; the stored ones arrive in `OnEnable`. Returns the panel's root node.
engine::Node* UIPanelSetting::Build(engine::Node* i_parent) {
  panelui::Frame frame = panelui::MakeFrame(i_parent, "PanelSetting", Term("TEXT_SETTING"));
  auto* panel = frame.panel->AddComponent<UIPanelSetting>();

  // Tabs under the title.
  Node* tabBar = uiw::Child(frame.back, "TabBar", {0.f, 1.f}, {1.f, 1.f}, {0.f, -125.f}, {-40.f, 80.f});
  constexpr std::array<const char*, kTabCount> kTabTerms{"TEXT_SETTING_OPTION", "TEXT_SETTING_GAME"};
  for (int i = 0; i < kTabCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Tabs are 160 apart and 146 wide, which puts the two at x -80 and 80 with a gap of 14.
    Node* tab = uiw::Child(tabBar, "Tab" + std::to_string(i), {0.5f, 1.f}, {0.5f, 1.f},
                           {-80.f + 160.f * static_cast<float>(i), -38.f}, {146.f, 55.f});
    engine::ui::Button* button = uiw::AddButton(tab, "UI/Tab", Color::white(), Term(kTabTerms[k]), 28);
    // `i` is captured by value, so each tab keeps its own index after the loop has moved on.
    button->onClick.Add(panel, [panel, i] { panel->OnClickTapBar(i); });
    panel->_rtTopButton[k] = tab;
    panel->_imageTopButton[k] = tab->GetComponent<engine::ui::Image>();
  }
  for (int i = 0; i < kTabCount; ++i) {
    // Both pages fill the same area of the frame. `ShowTab` keeps one of them active at a time.
    Node* page = uiw::Child(frame.back, "Page" + std::to_string(i), {0.f, 0.f}, {1.f, 1.f}, {0.f, -85.f}, {-40.f, -190.f});
    uiw::AddImage(page, {}, {0.f, 0.f, 0.f, 0.25f});
    panel->_panelSetting[static_cast<std::size_t>(i)] = page;
  }

  // Options: three volumes, debris, frame rate.
  Node* options = panel->_panelSetting[kTabOptions];
  using AddFn = void (UIPanelSetting::*)(int);
  using SlideFn = void (UIPanelSetting::*)(float);
  // One handler per volume index, in the order of `kVolumeTerms`. The loop picks from both tables
  // with the same `k`, so the buttons and the slider of a row change the same volume.
  constexpr std::array<AddFn, kVolumeCount> kAdd{&UIPanelSetting::OnClickVolumeBGM, &UIPanelSetting::OnClickVolumeSFX,
                                                  &UIPanelSetting::OnClickVolumeVCE};
  constexpr std::array<SlideFn, kVolumeCount> kSlide{
      &UIPanelSetting::OnSliderVolumeBGM, &UIPanelSetting::OnSliderVolumeSFX, &UIPanelSetting::OnSliderVolumeVCE};
  for (int i = 0; i < kVolumeCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const AddFn add = kAdd[k];
    const SlideFn slide = kSlide[k];
    // Rows are 165 apart: the volumes start at -20, -185 and -350, debris at -515 and the frame
    // rate at -680. Another row in between means moving the multipliers 3 and 4 used below.
    const float top = -20.f - 165.f * static_cast<float>(i);
    engine::ui::Slider* slider =
        AddStepRow(options, panel, std::string("Volume") + std::to_string(i), top, nullptr, Term(kVolumeTerms[k]), 100.f,
                   kVolumeStep, [panel, add](int i_add) { (panel->*add)(i_add); });
    // Added after `AddStepRow` has set the range. Code that moves this slider later uses
    // `SetValueWithoutNotify`, so only real input gets here.
    slider->onValueChanged.Add(panel, [panel, slide](float i_value) { (panel->*slide)(i_value); });
    panel->_sliderVolume[k] = slider;
    Node* icon = uiw::Child(options, "VolumeIcon" + std::to_string(i), {1.f, 1.f}, {1.f, 1.f}, {-50.f, top - 25.f},
                            {44.f, 44.f});
    panel->_imageVolume[k] = uiw::AddImage(icon, "UI/Sound", Color::white());
    panel->_imageVolume[k]->raycastTarget = false;
  }
  // Unlike the volume rows, this one keeps its label, because the text names the current quality
  // and changes with it. The highest quality is shown until `RefreshFragmentText` replaces it.
  panel->_sliderFragment = AddStepRow(options, panel, "Fragment", -20.f - 165.f * 3.f, &panel->_textFragment,
                                      FragmentText(kFragmentMax), static_cast<float>(kFragmentMax), 1,
                                      [panel](int i_add) { panel->OnClickFragment(i_add); });
  panel->_sliderFragment->onValueChanged.Add<&UIPanelSetting::OnSliderFragment>(panel);

  const float frameTop = -20.f - 165.f * 4.f;
  AddLabel(options, "FrameRateLabel", {200.f, frameTop - 50.f}, {300.f, 44.f}, 30, Term("TEXT_FRAMERATE"));
  Node* drop = uiw::Child(options, "DropFrameRate", {0.f, 1.f}, {0.f, 1.f}, {480.f, frameTop - 50.f}, {240.f, 80.f});
  uiw::AddImage(drop, "UI/Button", {0.25f, 0.25f, 0.32f, 1.f});
  auto* list = drop->AddComponent<engine::ui::Dropdown>();
  list->captionText = uiw::AddText(uiw::Fill(drop, "Caption"), 30, Color::white());
  list->itemHeight = 80.f;
  list->itemFontSize = 30;
  // List entries follow `_frameRateIds` one to one, since `OnDropDownFrameRate` uses the chosen
  // index to look up the id. The ids already have their defaults here, as member initialisers run
  // when the component is created.
  for (const std::string& id : panel->_frameRateIds) list->options.push_back({id + " FPS", {}});
  // Starts on the last entry: with three ids that is index 2, "60 FPS". `ShowStoredValues` selects
  // the stored rate later if the list has it.
  list->SetValueWithoutNotify(static_cast<int>(panel->_frameRateIds.size()) - 1);
  list->RefreshShownValue();
  list->onValueChanged.Add<&UIPanelSetting::OnDropDownFrameRate>(panel);
  panel->_dropListFrameRate = list;

  // Number notation: letters, scientific, engineering.
  AddLabel(options, "NotationLabel", {200.f, frameTop - 215.f}, {300.f, 44.f}, 30, Term("TEXT_NOTATION"));
  Node* notation = uiw::Child(options, "DropNotation", {0.f, 1.f}, {0.f, 1.f}, {480.f, frameTop - 215.f}, {300.f, 80.f});
  uiw::AddImage(notation, "UI/Button", {0.25f, 0.25f, 0.32f, 1.f});
  auto* notationList = notation->AddComponent<engine::ui::Dropdown>();
  notationList->captionText = uiw::AddText(uiw::Fill(notation, "Caption"), 28, Color::white());
  notationList->itemHeight = 80.f;
  notationList->itemFontSize = 28;
  // The order has to match the numbers of NOTATION, because `OnDropDownNotation` casts the list
  // index straight to that enum.
  for (const char* term : {"TEXT_NOTATION_LETTERS", "TEXT_NOTATION_SCIENTIFIC", "TEXT_NOTATION_ENGINEERING"}) {
    notationList->options.push_back({Term(term), {}});
  }
  notationList->SetValueWithoutNotify(0);
  notationList->RefreshShownValue();
  notationList->onValueChanged.Add<&UIPanelSetting::OnDropDownNotation>(panel);
  panel->_dropListNotation = notationList;


  // Game: cloud, links, version.
  Node* game = panel->_panelSetting[kTabGame];
  // Buttons are 96 high and 110 apart. The larger step from -180 to -320 sets the cloud pair apart
  // from the links.
  AddWideButton(game, "BtnCloudSave", -70.f, Term("TEXT_CLOUD_SAVE"), panel, &UIPanelSetting::OnClickCloudSave);
  AddWideButton(game, "BtnCloudLoad", -180.f, Term("TEXT_CLOUD_LOAD"), panel, &UIPanelSetting::OnClickCloudLoad);
  AddWideButton(game, "BtnCafe", -320.f, Term("TEXT_URL_CAFE"), panel, &UIPanelSetting::OnClickUrlCafe);
  AddWideButton(game, "BtnFacebook", -430.f, Term("TEXT_URL_FACEBOOK"), panel, &UIPanelSetting::OnClickUrlFacebook);
  AddWideButton(game, "BtnGameAds", -540.f, Term("TEXT_GAME_ADS"), panel, &UIPanelSetting::OnClickGameAds);
  AddWideButton(game, "BtnEMail", -650.f, Term("TEXT_URL_EMAIL"), panel, &UIPanelSetting::OnClickUrlEMail);
  AddWideButton(game, "BtnShare", -760.f, Term("TEXT_SHARE"), panel, &UIPanelSetting::OnClickShare);
  // The whole game as a code or a file, and back.
  auto* transfer = frame.panel->AddComponent<UISaveTransfer>();
  // Export and import share one row: both are 250 wide and their positions are 270 apart, leaving
  // 20 between them. Their clicks go to the `UISaveTransfer` component on the panel's node, not to
  // this class.
  Node* exportButton = uiw::Child(game, "BtnExportSave", {0.5f, 1.f}, {0.5f, 1.f}, {-135.f, -870.f}, {250.f, 96.f});
  uiw::AddButton(exportButton, "UI/Button", kButtonColor, Term("TEXT_SAVE_EXPORT"), 28)
      ->onClick.Add<&UISaveTransfer::OnClickExport>(transfer);
  Node* importButton = uiw::Child(game, "BtnImportSave", {0.5f, 1.f}, {0.5f, 1.f}, {135.f, -870.f}, {250.f, 96.f});
  uiw::AddButton(importButton, "UI/Button", kButtonColor, Term("TEXT_SAVE_IMPORT"), 28)
      ->onClick.Add<&UISaveTransfer::OnClickImport>(transfer);

  // Stays blank until `Start` writes the version into it.
  panel->_textVersion = uiw::AddText(
      uiw::Child(game, "TextVersion", {0.f, 0.f}, {1.f, 0.f}, {0.f, 50.f}, {-40.f, 40.f}), 26, kLabelColor);

  // Has to follow the loops that store the tabs and pages, since it works on those arrays. It is
  // called directly and not through `OnClickTapBar`, so building the panel makes no click sound.
  panel->ShowTab(kTabOptions);
  return frame.panel;
}

void UIPanelSetting::Start() {
  if (_textVersion != nullptr) {
    _textVersion->SetText(Term("TEXT_VERSION") + ". " + engine::Device::applicationVersion());
  }
}

// Brings the widgets in line with the record each time the panel is shown. The changed flag is
// cleared last, so a visit starts with nothing to save.
void UIPanelSetting::OnEnable() {
  Init_UIPanel();
  if (InitUser() != nullptr) ShowStoredValues();
  RefreshFragmentText();
  _isUpdated = false;
}

// Saves once per visit and only after a change, however many times a slider moved. Hiding the
// panel by any route that disables it ends up here.
void UIPanelSetting::OnDisable() {
  if (!_isUpdated) return;
  _isUpdated = false;
  if (UserData* user = UserData::Instance()) user->SaveSettingES();
}

void UIPanelSetting::PanelClose() {
  UIPanel::PanelClose();
  _anim = std::string(kCloseTrigger);
}

// Writes stored values into the widgets with `SetValueWithoutNotify`. A normal set would run the
// handlers, which would store the same values again and mark the settings as changed.
void UIPanelSetting::ShowStoredValues() {
  const UserData* user = UserData::Instance();
  if (user == nullptr) return;
  for (int i = 0; i < kVolumeCount; ++i) {
    if (auto* slider = _sliderVolume[static_cast<std::size_t>(i)]) slider->SetValueWithoutNotify(VolumeOf(i));
    // The silent set above skips the slider handler, so the icon has to be refreshed separately.
    RefreshVolumeIcon(i);
  }
  if (_sliderFragment != nullptr) _sliderFragment->SetValueWithoutNotify(static_cast<float>(user->ValueFragment()));
  if (_dropListNotation != nullptr) {
    _dropListNotation->SetValueWithoutNotify(static_cast<int>(user->ValueNotation()));
    _dropListNotation->RefreshShownValue();
  }
  if (_dropListFrameRate != nullptr) {
    const std::string rate = std::to_string(user->TargetFrameRate());
    // A stored 45 becomes "45" and is found at index 1. A rate that is not in the list leaves the
    // selection as it was.
    const auto it = std::find(_frameRateIds.begin(), _frameRateIds.end(), rate);
    if (it != _frameRateIds.end()) {
      _dropListFrameRate->SetValueWithoutNotify(static_cast<int>(it - _frameRateIds.begin()));
      _dropListFrameRate->RefreshShownValue();
    }
  }
}

void UIPanelSetting::OnClickTapBar(int i_index) {
  UIPopupManager::PlayClickSound();
  ShowTab(i_index);
}

// Activates the chosen page, hides the other and restyles both tabs. The selected tab is 70 high
// at -36, the other 55 at -38. An index that matches no tab would hide both pages.
void UIPanelSetting::ShowTab(int i_index) {
  _settingMode = i_index;
  for (int k = 0; k < kTabCount; ++k) {
    const auto s = static_cast<std::size_t>(k);
    const bool selected = k == i_index;
    if (_panelSetting[s] != nullptr) _panelSetting[s]->SetActive(selected);
    if (Node* tab = _rtTopButton[s]) {
      tab->rect().anchoredPosition.y = selected ? -36.f : -38.f;
      tab->rect().sizeDelta = selected ? Vec2{146.f, 70.f} : Vec2{146.f, 55.f};
    }
    if (_imageTopButton[s] != nullptr) {
      _imageTopButton[s]->color = selected ? Util::CreateHexColor(84, 152, 99) : Util::CreateHexColor(46, 87, 55);
    }
  }
}

// Index 2 and anything else reads the voice volume, as in `SetVolume`. Without a user record the
// result is 0, which also dims the icon.
float UIPanelSetting::VolumeOf(int i_index) const {
  const UserData* user = UserData::Instance();
  if (user == nullptr) return 0.f;
  switch (i_index) {
    case 0: return user->ValueBGM();
    case 1: return user->ValueSFX();
    default: return user->ValueVCE();
  }
}

// The common path for sliders and buttons. The record is written first, because both the sound
// manager call and the icon refresh depend on the stored value.
void UIPanelSetting::SetVolume(int i_index, float i_value) {
  UserData* user = UserData::Instance();
  if (user == nullptr) return;
  switch (i_index) {
    case 0: user->SetValueBGM(i_value); break;
    case 1: user->SetValueSFX(i_value); break;
    default: user->SetValueVCE(i_value); break;
  }
  ApplyVolumes();
  _isUpdated = true;
  RefreshVolumeIcon(i_index);
}

void UIPanelSetting::RefreshVolumeIcon(int i_index) {
  if (engine::ui::Image* icon = _imageVolume[static_cast<std::size_t>(i_index)]) {
    // Dimmed while muted.
    icon->color = VolumeOf(i_index) > 0.f ? Color::white() : Color{0.45f, 0.45f, 0.5f, 0.6f};
  }
}

// The three slider handlers differ only in the volume index. They don't set the slider, since it
// already stands where the player dragged it.
void UIPanelSetting::OnSliderVolumeBGM(float i_slider) {
  if (InitUser() != nullptr) SetVolume(0, i_slider);
}
void UIPanelSetting::OnSliderVolumeSFX(float i_slider) {
  if (InitUser() != nullptr) SetVolume(1, i_slider);
}
void UIPanelSetting::OnSliderVolumeVCE(float i_slider) {
  if (InitUser() != nullptr) SetVolume(2, i_slider);
}

// Steps the stored volume by `i_add` and then moves the slider to what the record holds, not to
// the computed sum. From a stored 50 with -10, 40 is passed to the record and the slider shows the
// value read back.
void UIPanelSetting::OnClickVolumeBGM(int i_add) {
  if (UserData::Instance() == nullptr) return;
  SetVolume(0, VolumeOf(0) + static_cast<float>(i_add));
  UIPopupManager::PlayClickSound();
  // Set silently, or the slider's own handler would call `SetVolume` a second time.
  if (_sliderVolume[0] != nullptr) _sliderVolume[0]->SetValueWithoutNotify(VolumeOf(0));
}
void UIPanelSetting::OnClickVolumeSFX(int i_add) {
  if (UserData::Instance() == nullptr) return;
  SetVolume(1, VolumeOf(1) + static_cast<float>(i_add));
  // After the change, so the click is heard at the new effect volume.
  UIPopupManager::PlayClickSound();
  if (_sliderVolume[1] != nullptr) _sliderVolume[1]->SetValueWithoutNotify(VolumeOf(1));
}
void UIPanelSetting::OnClickVolumeVCE(int i_add) {
  if (UserData::Instance() == nullptr) return;
  SetVolume(2, VolumeOf(2) + static_cast<float>(i_add));
  UIPopupManager::PlayClickSound();
  if (_sliderVolume[2] != nullptr) _sliderVolume[2]->SetValueWithoutNotify(VolumeOf(2));
}

// Steps the debris level and clamps it to 0 to 3, so plus at level 3 gives 4 and stores 3 again.
// The slider is moved silently, which is why the label is refreshed here as well.
void UIPanelSetting::OnClickFragment(int i_add) {
  UIPopupManager::PlayClickSound();
  UserData* user = UserData::Instance();
  if (user == nullptr) return;
  const int value = std::clamp(static_cast<int>(user->ValueFragment()) + i_add, 0, kFragmentMax);
  user->SetValueFragment(static_cast<FRAGMENT>(value));
  if (_sliderFragment != nullptr) _sliderFragment->SetValueWithoutNotify(static_cast<float>(value));
  RefreshFragmentText();
  _isUpdated = true;
}

void UIPanelSetting::OnSliderFragment(float i_slider) {
  UserData* user = InitUser();
  if (user == nullptr) return;
  // The slider runs in whole numbers, so the cast loses nothing; the clamp keeps the value within
  // the enum range used by `kFragmentTerms`.
  const int value = std::clamp(static_cast<int>(i_slider), 0, kFragmentMax);
  user->SetValueFragment(static_cast<FRAGMENT>(value));
  _isUpdated = true;
  RefreshFragmentText();
}

// Static, so `Build` can make the first label before any stored value is read. A level outside 0
// to 3 yields the name and the dash with nothing after them, and does not read past the term
// table.
std::string UIPanelSetting::FragmentText(int i_fragment) {
  std::string text = Term("TEXT_DEBRISEFFECT") + " - ";
  if (i_fragment >= 0 && i_fragment <= kFragmentMax) text += Term(kFragmentTerms[static_cast<std::size_t>(i_fragment)]);
  return text;
}

void UIPanelSetting::RefreshFragmentText() {
  const UserData* user = UserData::Instance();
  if (_textFragment == nullptr || user == nullptr) return;
  _textFragment->SetText(FragmentText(static_cast<int>(user->ValueFragment())));
}

// Accepts 0 to 2, the three entries added in `Build`. The bounds check comes before the cast, so
// no number outside the list becomes a NOTATION.
void UIPanelSetting::OnDropDownNotation(int i_index) {
  UserData* user = InitUser();
  if (user == nullptr || i_index < 0 || i_index > 2) return;
  user->SetValueNotation(static_cast<NOTATION>(i_index));
  _isUpdated = true;
}

// Turns the chosen id back into a number, stores it and adjusts vertical sync.
void UIPanelSetting::OnDropDownFrameRate(int i_index) {
  UIPopupManager::PlayClickSound();
  if (i_index < 0 || i_index >= static_cast<int>(_frameRateIds.size())) return;
  const std::string& id = _frameRateIds[static_cast<std::size_t>(i_index)];
  int rate = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), rate);
  // The whole id has to be a positive number. "60" is read to its end and gives 60, while "60x"
  // would stop at the x and be refused, as would "0". Nothing is stored in that case.
  if (error != std::errc{} || end != id.data() + id.size() || rate <= 0) {
    engine::LogWarning("UIPanelSetting : bad frame rate item \"" + id + "\"");
    return;
  }
  UserData* user = UserData::Instance();
  if (user == nullptr) return;
  user->SetTargetFrameRate(rate);
  // 60 and above turns vertical sync on; 30 and 45 turn it off.
  engine::Device::SetVSyncCount(rate >= 60 ? 1 : 0);
  _isUpdated = true;
}

// --- cloud ------------------------------------------------------------------------------

void UIPanelSetting::OnClickCloudSave() {
  UIPopupManager* popup = UIPopupManager::Instance();
  if (popup == nullptr) return;
  // Registered before the alert opens, so the answer finds its listener. `OnEventAlert` takes it
  // off again whatever the answer is.
  popup->AddClickAlertListener<&UIPanelSetting::OnEventAlert>(this);
  popup->ShowAlert(UIPopupManager::kAlertCloudSave, UIPanelAlert::TYPE::YESNO, AlertText(kAlertTitle),
                   AlertText(kAskCloudSave), 0.f);
}

// Same question and listener as the save, told apart by the alert id alone: `kAlertGeneral` means
// load and `kAlertCloudSave` means save. `OnEventAlert` branches on these ids, so they must stay
// different.
void UIPanelSetting::OnClickCloudLoad() {
  UIPopupManager* popup = UIPopupManager::Instance();
  if (popup == nullptr) return;
  popup->AddClickAlertListener<&UIPanelSetting::OnEventAlert>(this);
  popup->ShowAlert(UIPopupManager::kAlertGeneral, UIPanelAlert::TYPE::YESNO, AlertText(kAlertTitle),
                   AlertText(kAskCloudLoad), 0.f);
}

// Handles the answer to either cloud question. The listener is removed before the result is looked
// at, so a "no" also leaves nothing registered.
void UIPanelSetting::OnEventAlert(int32_t i_idAlert, UIPanelAlert::RESULT i_result) {
  if (UIPopupManager* popup = UIPopupManager::InstanceIfExists()) {
    popup->RemoveClickAlertListener<&UIPanelSetting::OnEventAlert>(this);
  }
  if (i_result != UIPanelAlert::RESULT::YES) return;
  if (i_idAlert == UIPopupManager::kAlertCloudSave) {
    UserData* user = UserData::Instance();
    if (user == nullptr) return;
    // The mode and the callback are in place before the request goes out, so an answer that
    // arrives during the call is treated as the first step.
    _cloudMode = CLOUDMODE::USERDATA;
    // A request whose open failed left its listener behind; never listen twice.
    SocialManager::callbackToCloud().Remove<&UIPanelSetting::OnEventSaveComplete>(this);
    SocialManager::callbackToCloud().Add<&UIPanelSetting::OnEventSaveComplete>(this);
    SocialManager::SaveToCloud(SocialManager::kFileUserData, user->SaveToString());
  } else if (i_idAlert == UIPopupManager::kAlertGeneral) {
    SocialManager::callbackFromCloud().Remove<&UIPanelSetting::OnEventLoadComplete>(this);
    SocialManager::callbackFromCloud().Add<&UIPanelSetting::OnEventLoadComplete>(this);
    _cloudMode = CLOUDMODE::USERDATA;
    SocialManager::LoadFromCloud(SocialManager::kFileUserData);
  }
}

// Called after each of the two uploads. Success in USERDATA mode starts the achievements upload;
// success in ACHIEVE mode ends the run. The mode stays at ACHIEVE afterwards, so it is the removal
// of the listener that ends the run.
void UIPanelSetting::OnEventSaveComplete(SavedGameRequestStatus i_status, const SavedGameMetadata&) {
  if (_cloudMode != CLOUDMODE::USERDATA && _cloudMode != CLOUDMODE::ACHIEVE) return;
  if (i_status != SavedGameRequestStatus::SUCCESS) {
    engine::LogWarning("UIPanelSetting : cloud save failed, " + std::string(ToString(i_status)));
    // A failure in either step ends the run here. If the user record fails, the achievements are
    // not sent.
    _cloudMode = CLOUDMODE::ACHIEVE;
    SocialManager::callbackToCloud().Remove<&UIPanelSetting::OnEventSaveComplete>(this);
    ShowResult(kCloudSaveFailed);
    return;
  }
  if (_cloudMode == CLOUDMODE::USERDATA) {
    // Switched before the second request, so its answer is not taken for the first step again. The
    // listener stays on for that answer.
    _cloudMode = CLOUDMODE::ACHIEVE;
    const AchieveInfoManager* achieve = AchieveInfoManager::Get();
    SocialManager::SaveToCloud(SocialManager::kFileAchieve, achieve != nullptr ? achieve->SaveToString() : std::string());
    return;
  }
  SocialManager::callbackToCloud().Remove<&UIPanelSetting::OnEventSaveComplete>(this);
  ShowResult(kCloudSaved);
}

// Called after each of the two downloads. Each part is applied and saved locally as soon as it
// arrives, the user record first, and only a successful first step asks for the achievements.
void UIPanelSetting::OnEventLoadComplete(SavedGameRequestStatus i_status, const std::vector<uint8_t>& i_data) {
  if (_cloudMode != CLOUDMODE::USERDATA && _cloudMode != CLOUDMODE::ACHIEVE) return;
  const std::string text = SocialManager::BytesToString(i_data);
  // Kept in a local because `_cloudMode` is changed below while the step is still needed, for
  // example to decide on the menu refresh after a failure.
  const bool userStep = _cloudMode == CLOUDMODE::USERDATA;
  engine::Log(std::string(userStep ? "USERDATA dataStr : " : "ACHIEVE dataStr : ") + text);
  // Becomes true only if the request succeeded, the manager exists and it accepted the text. Any
  // other outcome takes the failure path, and only accepted data is saved.
  bool applied = false;
  if (i_status == SavedGameRequestStatus::SUCCESS) {
    if (userStep) {
      UserData* user = UserData::Instance();
      applied = user != nullptr && user->LoadFromString(text);
      if (applied) user->Save();
    } else {
      AchieveInfoManager* achieve = AchieveInfoManager::Get();
      applied = achieve != nullptr && achieve->LoadFromString(text);
      if (applied) achieve->SaveAll();
    }
  }
  if (!applied) {
    // Nothing readable (no backup yet, a failed read): the progress stays as it is.
    engine::LogWarning("UIPanelSetting : cloud load failed, " + std::string(ToString(i_status)));
    _cloudMode = CLOUDMODE::ACHIEVE;
    SocialManager::callbackFromCloud().Remove<&UIPanelSetting::OnEventLoadComplete>(this);
    // In the second step the user record has already been replaced, so the menu is refreshed even
    // though the achievements failed. After a failed first step there is nothing new to show.
    if (!userStep && _panelGameMenu != nullptr && UserData::Instance() != nullptr) {
      _panelGameMenu->OnEventLevelUp(UserData::Instance()->charData());
    }
    ShowResult(kCloudLoadFailed);
    return;
  }
  if (userStep) {
    _cloudMode = CLOUDMODE::ACHIEVE;
    SocialManager::LoadFromCloud(SocialManager::kFileAchieve);
    return;
  }
  // Both parts are in place now, so the menu is given the character data of the loaded record.
  if (_panelGameMenu != nullptr && UserData::Instance() != nullptr) {
    _panelGameMenu->OnEventLevelUp(UserData::Instance()->charData());
  }
  SocialManager::callbackFromCloud().Remove<&UIPanelSetting::OnEventLoadComplete>(this);
  ShowResult(kCloudLoaded);
}

// Localised texts hold a line break as two characters, a backslash and an n. In "A\nB" the pair is
// found at position 1 and replaced by one real line break, and the search goes on from position 2.
std::string UIPanelSetting::AlertText(std::string_view i_term) {
  std::string text = engine::Localization::Get(i_term);
  for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
  return text;
}

// Uses its own alert id and a close-only alert without adding a listener, so closing the message
// doesn't lead back to `OnEventAlert`.
void UIPanelSetting::ShowResult(std::string_view i_message) {
  if (UIPopupManager* popup = UIPopupManager::Instance()) {
    popup->ShowAlert(UIPopupManager::kAlertNotice, UIPanelAlert::TYPE::CLOSE, AlertText(kAlertTitle),
                     AlertText(i_message), 0.f);
  }
}

// --- links ------------------------------------------------------------------------------

void UIPanelSetting::OnClickUrlCafe() {
  // The addresses are plain members of the panel, so each link button only plays the click and
  // opens its own one.
  UIPopupManager::PlayClickSound();
  engine::Device::OpenURL(_urlCafe);
}

void UIPanelSetting::OnClickUrlFacebook() {
  UIPopupManager::PlayClickSound();
  engine::Device::OpenURL(_urlFacebook);
}

void UIPanelSetting::OnClickGameAds() {
  UIPopupManager::PlayClickSound();
  engine::Device::OpenURL(_urlGameAds);
}

void UIPanelSetting::OnClickUrlEMail() { UIPopupManager::PlayClickSound(); }

void UIPanelSetting::OnClickShare() { ShowResult(kNotReady); }

// One table for both directions, so `ToString` and `Parse` agree on the spelling. A new mode needs
// a row here and a larger count.
constexpr engine::EnumNames<UIPanelSetting::CLOUDMODE, 3> kCloudModeNames{{
    {UIPanelSetting::CLOUDMODE::NONE, "NONE"},
    {UIPanelSetting::CLOUDMODE::USERDATA, "USERDATA"},
    {UIPanelSetting::CLOUDMODE::ACHIEVE, "ACHIEVE"},
}};
// The build stops if the table fails the uniqueness check.
static_assert(engine::enums::Unique(kCloudModeNames));

std::string_view ToString(UIPanelSetting::CLOUDMODE i_mode) {
  return engine::enums::Name(kCloudModeNames, i_mode, "NONE");
}

bool Parse(std::string_view i_name, UIPanelSetting::CLOUDMODE& o_mode) {
  return engine::enums::Parse(kCloudModeNames, i_name, o_mode);
}

}  // namespace rb
