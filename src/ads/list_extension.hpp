#pragma once
// Rotation of lists: the element used moves to the end, so the next search prefers another.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace qor::ad {

struct ListExtension {
  template <class T>
  static void MoveToLast(std::vector<T>& io_list, std::size_t i_index) {
    if (i_index >= io_list.size()) return;
    T item = std::move(io_list[i_index]);
    io_list.erase(io_list.begin() + static_cast<std::ptrdiff_t>(i_index));
    io_list.push_back(std::move(item));
  }
  template <class T>
  static void MoveToLastItem(std::vector<T>& io_list, const T& i_item) {
    auto it = std::find(io_list.begin(), io_list.end(), i_item);
    if (it == io_list.end()) return;
    MoveToLast(io_list, static_cast<std::size_t>(it - io_list.begin()));
  }
};

}  // namespace qor::ad
