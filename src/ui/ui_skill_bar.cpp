/*
 * Builds the row of active-skill buttons and keeps each in step with its skill. Build creates the
 * nodes, Start hands out the skill ids, and a delayed Refresh then looks the skills up and shows
 * the learned ones. Purchases and re-enabling lead to the same Refresh. Between refreshes each
 * button's Update reads the remaining times straight from the Skill it found, and a press is
 * passed on to SkillManager.
 */
#include "ui/ui_skill_bar.hpp"

#include "audio/sound_id.hpp"
#include "data/skill_info.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "progression/skill.hpp"
#include "progression/skill_manager.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;

constexpr float kButtonSize = 92.f;
// A step of 100 with buttons of 92 leaves a gap of 8 between neighbours.
constexpr float kButtonStep = 100.f;
constexpr float kTitleHeight = 26.f;

}  // namespace

// --- one button -------------------------------------------------------------------------

bool UIActiveSkillButton::Refresh() {
  const SkillManager* skills = SkillManager::Instance();
  // The pointer is fetched anew at each refresh. Without a manager or a matching skill it becomes
  // null, and Update then draws nothing.
  _skill = skills != nullptr ? skills->Get(_idSkill) : nullptr;
  if (_skill == nullptr) return false;
  // Level 0 already counts as learned; a negative level hides the button.
  const bool shown = _skill->Level() >= 0;
  node()->SetActive(shown);
  if (_textName != nullptr) _textName->SetText(_skill->Info().Name());
  if (_imageIcon != nullptr) _imageIcon->sprite = _skill->Info()._iconPath;
  return shown;
}

void UIActiveSkillButton::Update() {
  if (_skill == nullptr) return;
  const SkillInfo& info = _skill->Info();
  const float active = _skill->_activeTime;
  const float cool = _skill->_coolTime;
  if (_imageActiveTime != nullptr) {
    // The ring shows the share of active time left: 6 of 10 seconds fills 0.6. An idle skill, or
    // one with no defined duration, gets a full ring, and the duration check also prevents a
    // division by zero.
    _imageActiveTime->SetFillAmount(active > 0.f && info._activeTime > 0.f ? active / info._activeTime : 1.f);
  }
  if (_imageCoolTime != nullptr) {
    // With 8 of 20 seconds left the shade fills 0.4, and it is hidden once the cool-down reaches
    // zero.
    _imageCoolTime->SetFillAmount(info._coolTime > 0.f ? cool / info._coolTime : 0.f);
    _imageCoolTime->node()->SetActive(cool > 0.f);
  }
  if (_textTime != nullptr) {
    // The active time takes precedence, so the cool-down number appears only after the effect has
    // ended.
    if (active > 0.f) {
      _textTime->SetText(numfmt::Format(static_cast<double>(active), "n0"));
    } else if (cool > 0.f) {
      _textTime->SetText(numfmt::Format(static_cast<double>(cool), "n0"));
    } else {
      _textTime->SetText({});
    }
  }
}

void UIActiveSkillButton::OnClickSkill() {
  SkillManager* skills = SkillManager::Instance();
  if (skills == nullptr) {
    engine::Log("OnClickSkill fail : skill is null");
    return;
  }
  skills->OnClickSkill(_skill, _idVoice);
}

// --- the bar ----------------------------------------------------------------------------

std::vector<int> UIActiveSkillBar::ActiveSkillIds() {
  std::vector<int> ids;
  if (const SkillInfoManager* registry = SkillInfoManager::Instance()) {
    for (const auto& info : registry->Dictionary()) {
      // Revive skills are left out even when their type is ACTIVE. Without a registry the list
      // stays empty.
      if (info != nullptr && info->_type == SKILLTYPE::ACTIVE && !info->_isRevive) ids.push_back(info->_id);
    }
  }
  return ids;
}

UIActiveSkillBar* UIActiveSkillBar::Build(engine::Node* i_parent, const std::vector<int>& i_idSkill) {
  // Four skills give a bar 400 wide and 126 high.
  const float width = kButtonStep * static_cast<float>(i_idSkill.size());
  engine::Node* root = uiw::Child(i_parent, "SkillBar", {0.f, 1.f}, {0.f, 1.f}, {}, {width, kTitleHeight + kButtonStep});
  root->rect().pivot = {0.f, 1.f};
  auto* bar = root->AddComponent<UIActiveSkillBar>();
  bar->_idSkill = i_idSkill;

  bar->_objTitle = uiw::Child(root, "Title", {0.f, 1.f}, {0.f, 1.f}, {60.f, -kTitleHeight * 0.5f}, {120.f, kTitleHeight});
  uiw::AddText(bar->_objTitle, 24, {1.f, 0.82f, 0.25f, 1.f}, engine::Localization::Get("TEXT_SKILLBAR"))->alignment =
      engine::ui::TextAnchor::MIDDLE_LEFT;

  static constexpr SOUND_ID kVoices[] = {SOUND_ID::VOICE_SKILL01, SOUND_ID::VOICE_SKILL02, SOUND_ID::VOICE_SKILL03,
                                         SOUND_ID::VOICE_SKILL04};
  for (std::size_t i = 0; i < i_idSkill.size(); ++i) {
    // Half a step in from the left edge: 50, 150, 250 for the first three buttons.
    const float x = kButtonStep * (static_cast<float>(i) + 0.5f);
    engine::Node* node = uiw::Child(root, "BtnSkill" + std::to_string(i), {0.f, 1.f}, {0.f, 1.f},
                                    {x, -kTitleHeight - kButtonStep * 0.5f}, {kButtonSize, kButtonSize});
    auto* button = node->AddComponent<UIActiveSkillButton>();
    button->_btn = uiw::AddButton(node, "UI/Round", {0.2f, 0.18f, 0.26f, 0.95f});
    button->_imageIcon = uiw::AddImage(uiw::Centred(node, "Icon", {}, {72.f, 72.f}), {}, Color::white());
    // The icon and both overlays ignore raycasts, so a tap on them still reaches the button.
    button->_imageIcon->raycastTarget = false;
    // The active time drains as a ring over the icon; the cool-down darkens it.
    button->_imageActiveTime = uiw::AddImage(uiw::Fill(node, "ActiveTime"), "UI/Round", {1.f, 0.8f, 0.2f, 0.45f});
    button->_imageActiveTime->type = engine::ui::ImageType::FILLED;
    button->_imageActiveTime->fillMethod = engine::ui::FillMethod::RADIAL_360;
    button->_imageActiveTime->raycastTarget = false;
    button->_imageCoolTime = uiw::AddImage(uiw::Fill(node, "CoolTime"), "UI/Round", {0.f, 0.f, 0.f, 0.65f});
    button->_imageCoolTime->type = engine::ui::ImageType::FILLED;
    button->_imageCoolTime->fillMethod = engine::ui::FillMethod::VERTICAL;
    button->_imageCoolTime->raycastTarget = false;
    button->_imageCoolTime->node()->SetActive(false);
    button->_textTime = uiw::AddText(uiw::Fill(node, "TextTime"), 32, Color::white());
    button->_textName = uiw::AddText(uiw::Child(node, "TextName", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 10.f}, {100.f, 24.f}),
                                     18, Color::white());
    // There are four voices; a fifth button and later ones keep -1.
    if (i < std::size(kVoices)) button->_idVoice = static_cast<int>(kVoices[i]);
    button->_btn->onClick.Add<&UIActiveSkillButton::OnClickSkill>(button);
    bar->_button.push_back(button);
  }
  return bar;
}

void UIActiveSkillBar::Start() {
  _isStarted = true;
  for (std::size_t i = 0; i < _button.size(); ++i) {
    UIActiveSkillButton* button = _button[i];
    if (button == nullptr) continue;
    // Buttons stay hidden until the delayed Refresh knows their skills. Ids are matched by
    // position, so _button and _idSkill must keep the same order.
    button->node()->SetActive(false);
    if (i < _idSkill.size()) button->_idSkill = _idSkill[i];
  }
  if (!_isListening) {
    // The flag is set only when the listener was really added, which tells OnDestroy whether there
    // is anything to remove.
    if (SkillManager* skills = SkillManager::Instance()) {
      skills->OnSkillBought.Add<&UIActiveSkillBar::OnSkillBought>(this);
      _isListening = true;
    }
  }
  Invoke(&UIActiveSkillBar::Refresh, kRefreshDelay);
}

void UIActiveSkillBar::OnEnable() {
  // Before Start the buttons have no skill ids, and Start schedules the first refresh itself, so
  // only later enables schedule one here.
  if (_isStarted) Invoke(&UIActiveSkillBar::Refresh, kRefreshDelay);
}

void UIActiveSkillBar::OnDestroy() {
  if (!_isListening) return;
  _isListening = false;
  // At quit the manager may be gone before the bar.
  if (SkillManager::IsApplicationQuitting()) return;
  if (SkillManager* skills = SkillManager::Instance()) skills->OnSkillBought.Remove<&UIActiveSkillBar::OnSkillBought>(this);
}

void UIActiveSkillBar::OnSkillBought(const SkillInfo& /*i_info*/) { Refresh(); }

void UIActiveSkillBar::Refresh() {
  bool anyShown = false;
  for (UIActiveSkillButton* button : _button) {
    // The loop does not stop at the first visible button, because each one must update its own
    // state. The title is shown when at least one button is.
    if (button != nullptr && button->Refresh()) anyShown = true;
  }
  if (_objTitle != nullptr) _objTitle->SetActive(anyShown);
}

}  // namespace rb
