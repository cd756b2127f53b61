/*
 * Keeps the parameters and age of one burst and hides the model's children while it lasts. Explode
 * fills the state, Update ages it, and OnDespawned puts it back so that the pooled model can be
 * used again.
 */
#include "battle/fragment_burst.hpp"

#include "engine/node.hpp"
#include "engine/time.hpp"

namespace rb {

int FragmentBurst::FragmentCount(int i_fragmentSetting) {
  switch (i_fragmentSetting) {
    case 1: return 147;
    case 2: return 387;
    case 3: return 897;
    default: return 0;
  }
}

void FragmentBurst::Explode(float i_breakScale, float i_explosionForce, float i_localYPos,
                            engine::Vec3 i_modelScale, int i_fragmentCount) {
  _isExploded = true;
  _breakScale = i_breakScale;
  _explosionForce = i_explosionForce;
  _localYPos = i_localYPos;
  _modelScale = i_modelScale;
  _fragmentCount = i_fragmentCount;
  // Restarts the clock, so a repeated burst counts from 0.
  _age = 0.f;
  // The pieces replace the model.
  for (int i = 0, n = node()->childCount(); i < n; ++i) node()->GetChild(i)->SetActive(false);
}

void FragmentBurst::OnDespawned() {
  // Without a burst there is nothing to undo, and the children keep their present active state.
  if (!_isExploded) return;
  _isExploded = false;
  _breakScale = 0.f;
  _explosionForce = 0.f;
  _localYPos = 0.f;
  _modelScale = engine::Vec3::one();
  _fragmentCount = 0;
  _age = 0.f;
  for (int i = 0, n = node()->childCount(); i < n; ++i) node()->GetChild(i)->SetActive(true);
}

void FragmentBurst::Update() {
  if (_isExploded) _age += engine::Time::deltaTime();
}

}  // namespace rb
