#pragma once

#include <algorithm>
#include <vector>

namespace game {

// The first record with `id` in list order (so with duplicates the earlier row wins), or nullptr.
template <typename T>
const T* findById(const std::vector<T>& list, int id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const T& record) { return record.id == id; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace game
