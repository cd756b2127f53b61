#pragma once
// UIPanelSetting: the settings panel. Two tabs: the options page (music, effect and voice
// volumes, rock debris, frame rate) and the game page (cloud save and load, links, share,
// version). Values go straight into the user record; the volumes are written at once, the
// rest when the panel closes after a change.
//
// Cloud save and load each run two steps, the user record "pow" then the achievements
// "ach", and end with an alert that says how it went.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/game_services.hpp"
#include "ui/ui_panel.hpp"
#include "ui/ui_panel_alert.hpp"

namespace engine {
class Node;
namespace ui {
class Dropdown;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class UIPanelGameMenu;

class UIPanelSetting : public UIPanel {
 public:
  enum class CLOUDMODE : int32_t { NONE = 0, USERDATA = 1, ACHIEVE = 2 };

  static constexpr int kTabCount = 2;
  static constexpr int kTabOptions = 0;
  static constexpr int kTabGame = 1;
  static constexpr int kVolumeCount = 3;  // music, effects, voice
  static constexpr int kVolumeStep = 10;

  // Terms of the alerts ("\n" in a text is a line break).
  static constexpr std::string_view kAlertTitle = "Alert/TEXT_ALERT";
  static constexpr std::string_view kAskCloudSave = "Alert/TEXT_ALERT_CLOUD_SAVE_ASK";
  static constexpr std::string_view kAskCloudLoad = "Alert/TEXT_ALERT_CLOUD_LOAD_ASK";
  static constexpr std::string_view kCloudSaved = "Alert/TEXT_ALERT_CLOUD_SAVED";
  static constexpr std::string_view kCloudLoaded = "Alert/TEXT_ALERT_CLOUD_LOADED";
  static constexpr std::string_view kCloudSaveFailed = "Alert/TEXT_ALERT_CLOUD_SAVE_FAILED";
  static constexpr std::string_view kCloudLoadFailed = "Alert/TEXT_ALERT_CLOUD_LOAD_FAILED";
  static constexpr std::string_view kNotReady = "Alert/TEXT_ALERT_PREPARING";
  // The text of an alert term, with "\n" turned into a line break.
  static std::string AlertText(std::string_view i_term);

  // The whole panel under i_parent (hidden by the caller).
  static engine::Node* Build(engine::Node* i_parent);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnClickTapBar(int i_index);
  void OnClickVolumeBGM(int i_add);
  void OnClickVolumeSFX(int i_add);
  void OnClickVolumeVCE(int i_add);
  void OnSliderVolumeBGM(float i_slider);
  void OnSliderVolumeSFX(float i_slider);
  void OnSliderVolumeVCE(float i_slider);
  void OnClickFragment(int i_add);
  void OnSliderFragment(float i_slider);
  void OnDropDownFrameRate(int i_index);
  void OnDropDownNotation(int i_index);
  void OnClickCloudSave();
  void OnClickCloudLoad();
  void OnClickUrlCafe();
  void OnClickUrlFacebook();
  void OnClickGameAds();
  void OnClickUrlEMail();
  void OnClickShare();
  void PanelClose() override;

  void OnEventAlert(int32_t i_idAlert, UIPanelAlert::RESULT i_result);
  void OnEventSaveComplete(SavedGameRequestStatus i_status, const SavedGameMetadata& i_data);
  void OnEventLoadComplete(SavedGameRequestStatus i_status, const std::vector<uint8_t>& i_data);

  // "<debris> - <quality>" for the current debris setting.
  static std::string FragmentText(int i_fragment);
  void RefreshFragmentText();

  bool IsUpdated() const { return _isUpdated; }
  CLOUDMODE CloudMode() const { return _cloudMode; }
  int SettingMode() const { return _settingMode; }

  UIPanelGameMenu* _panelGameMenu = nullptr;
  std::array<engine::Node*, kTabCount> _rtTopButton{};
  std::array<engine::ui::Image*, kTabCount> _imageTopButton{};
  std::array<engine::Node*, kTabCount> _panelSetting{};
  std::array<engine::ui::Slider*, kVolumeCount> _sliderVolume{};
  std::array<engine::ui::Image*, kVolumeCount> _imageVolume{};
  engine::ui::Dropdown* _dropListFrameRate = nullptr;
  engine::ui::Dropdown* _dropListNotation = nullptr;
  // Item ids of the frame-rate list, in list order.
  std::vector<std::string> _frameRateIds{"30", "45", "60"};
  engine::ui::Text* _textFragment = nullptr;
  engine::ui::Slider* _sliderFragment = nullptr;
  engine::ui::Text* _textVersion = nullptr;
  // The animator's last trigger ("close").
  std::string _anim;
  // The pages the link buttons open.
  std::string _urlCafe = "https://rockbreaker.example/community";
  std::string _urlFacebook = "https://rockbreaker.example/social";
  std::string _urlGameAds = "https://rockbreaker.example/games";

 private:
  void ShowTab(int i_index);
  // Sets one volume class and applies it to the sounds now playing.
  void SetVolume(int i_index, float i_value);
  float VolumeOf(int i_index) const;
  void RefreshVolumeIcon(int i_index);
  // The sliders and the frame-rate list from the user record, without their handlers.
  void ShowStoredValues();
  void ShowResult(std::string_view i_message);

  bool _isUpdated = false;
  int32_t _settingMode = kTabOptions;
  CLOUDMODE _cloudMode = CLOUDMODE::NONE;
};

std::string_view ToString(UIPanelSetting::CLOUDMODE i_mode);
bool Parse(std::string_view i_name, UIPanelSetting::CLOUDMODE& o_mode);

}  // namespace rb
