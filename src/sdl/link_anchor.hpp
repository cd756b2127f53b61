#pragma once
// The front end's library comes after the game's libraries on the link line, so the game
// code it calls must already be wanted by the program itself. A program that uses the front
// end writes RB_SDL_LINK_ANCHOR() once, in one of its own source files (not in a library).
#include "audio/sound_bank.hpp"
#include "data/util.hpp"
#include "engine/localization.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_tree.hpp"
#include "look/draw_list.hpp"
#include "look/world_painter.hpp"
#include "scenes/game_setup.hpp"

namespace rb::sdl::detail {

// Never called: its references pull the code in.
inline void LinkAnchor(bool i_run) {
  if (!i_run) return;
  look::DrawList list;
  list.Clear();
  look::WorldPainter painter;
  painter.Reset();
  rb::GameSetup::RegisterAll();
  rb::Util::UnregisterFont("");
  rb::SoundBank::Instance();
  engine::Localization::Get("");
  engine::PlayerPrefs::Save();
  engine::SaveStore::CloseAll();
  engine::ui::EventSystem::current();
  engine::ui::Text::SetMeasureHook({});
  engine::ui::ForEachVisibleWidget({});
}

}  // namespace rb::sdl::detail

#define RB_SDL_LINK_ANCHOR() \
  [[gnu::used]] static void RbSdlLinkAnchor() { ::rb::sdl::detail::LinkAnchor(false); }
