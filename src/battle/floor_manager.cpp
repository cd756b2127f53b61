#include "battle/floor_manager.hpp"

namespace rb {
FloorManager::FloorManager(engine::Behaviour* i_host, BackdropRenderer* i_sprRenderer, FloorRenderer* i_meshRender)
    : _sprRedner(i_sprRenderer), _meshRender(i_meshRender), _host(i_host) {}
void FloorManager::ChangeMission(const MissionInfo*, const BackInfo*) {}
void FloorManager::ChangeFloor(const std::string&) {}
void FloorManager::ChangeBackSprite(const BackInfo*) {}
void FloorManager::ChangeBackColor(const std::string&, float) {}
void FloorManager::ActiveBackSprite(bool) {}
bool FloorManager::IsColorFading() const { return false; }
bool FloorManager::IsBackFading() const { return false; }
engine::Routine FloorManager::ColorFade(engine::Color, float) { co_return; }
engine::Routine FloorManager::BackFadeIn() { co_return; }
void FloorManager::ApplyColor(engine::Color) {}
}  // namespace rb
