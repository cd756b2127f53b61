#pragma once
// CostumeChange: the costumes shown on a figure, one per slot (body, hair, accessory). The
// fighter's look is drawn from these ids (look/), so a costume tried on in the room shows
// before it is bought; Load shows the saved ones. Each shown costume also hangs a node
// named after its model under _trRoot, so the scene says what is worn.
#include <array>
#include <cstdint>

#include "engine/behaviour.hpp"

namespace engine {
class Node;
}

namespace rb {

enum class PARTTYPE : int32_t;

class CostumeChange : public engine::Behaviour {
 public:
  static constexpr int kSlots = 3;

  void Awake() override;

  // The id shown in the slot of that part type (-1 none).
  int32_t GetPartsID(PARTTYPE i_parts) const;
  // Shows the saved costume of every slot whose shown id differs; a saved -1 only forgets
  // the shown id.
  void Load();
  // Shows costume i_id (a row of the table) in the slot of i_parts; nothing for an id the
  // table does not have.
  void CreateCostume(PARTTYPE i_parts, int32_t i_id);

  engine::Node* _trRoot = nullptr;
  std::array<int32_t, kSlots> _idParts{0, 0, 0};
  std::array<engine::Node*, kSlots> _objParts{};
  // Whether a slot shows anything (a forgotten id keeps the model that was shown).
  std::array<bool, kSlots> _isShown{};
};

}  // namespace rb
