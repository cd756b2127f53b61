#pragma once
// Internal to engine/: the buffers the save points keep between two of them. The same keys
// change again and again, so a steady game marks and commits them without allocating.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save_journal.hpp"

namespace engine::detail {

// A set of keys that keeps the nodes of keys leaving it: the same keys are marked again
// at every save point, and then marking one allocates nothing.
class KeySet {
 public:
  // Room for the longer keys too, so a reused entry seldom has to grow.
  static constexpr std::size_t kKeyRoom = 40;
  using Set = std::set<std::string, std::less<>>;
  using const_iterator = Set::const_iterator;

  bool empty() const { return _set.empty(); }
  std::size_t size() const { return _set.size(); }
  const_iterator begin() const { return _set.begin(); }
  const_iterator end() const { return _set.end(); }
  const_iterator find(std::string_view i_key) const { return _set.find(i_key); }

  void insert(std::string_view i_key) {
    const auto hint = _set.lower_bound(i_key);
    if (hint != _set.end() && *hint == i_key) return;
    if (_spare.empty()) {
      std::string key;
      key.reserve(std::max<std::size_t>(kKeyRoom, i_key.size()));
      key.assign(i_key.data(), i_key.size());
      _set.emplace_hint(hint, std::move(key));
      return;
    }
    Set::node_type node = std::move(_spare.back());
    _spare.pop_back();
    node.value().assign(i_key.data(), i_key.size());
    _set.insert(hint, std::move(node));
  }
  void erase(std::string_view i_key) {
    const auto it = _set.find(i_key);
    if (it != _set.end()) _spare.push_back(_set.extract(it));
  }
  void clear() {
    while (!_set.empty()) _spare.push_back(_set.extract(_set.begin()));
  }

 private:
  Set _set;
  std::vector<Set::node_type> _spare;
};

// A row appended to a commit's rows, taken from the rows of the commits before when one is
// spare (its strings keep their buffers): every field is the caller's to set.
JournalRow& AppendRow(std::vector<JournalRow>& io_rows);

// Copies a value into a reused one, keeping its buffer.
inline void AssignValue(StoredValue& o_value, const StoredValue& i_value) {
  o_value.type = i_value.type;
  o_value.storage = i_value.storage;
  o_value.integer = i_value.integer;
  o_value.bytes.assign(i_value.bytes);
}

// A deleted key's value (type 0).
inline void ClearValue(StoredValue& o_value) {
  o_value.type = 0;
  o_value.storage = 0;
  o_value.integer = 0;
  o_value.bytes.clear();
}

}  // namespace engine::detail
