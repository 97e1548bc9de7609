#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace game {

// A small map that enumerates in insertion order, for the build tables whose order the player sees
// (owned weapons on the top bar, offer candidates in table order). Lookups are linear: these tables
// hold a few dozen entries at most.
template <typename K, typename V>
class InsertionMap {
public:
    using Entry = std::pair<K, V>;

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    V* find(const K& key) {
        auto it = locate(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const V* find(const K& key) const {
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool contains(const K& key) const { return find(key) != nullptr; }

    // Replaces the value of a present key in place; appends a new key at the end.
    void set(const K& key, V value) {
        if (V* existing = find(key)) {
            *existing = std::move(value);
        } else {
            entries_.emplace_back(key, std::move(value));
        }
    }
    bool erase(const K& key) {
        auto it = locate(key);
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    // Puts `newKey` where `oldKey` stood (an evolved weapon takes its base's slot); appends it when
    // `oldKey` is absent. Any other entry of `newKey` goes away first.
    void replaceKey(const K& oldKey, const K& newKey, V value) {
        if (!(oldKey == newKey)) erase(newKey);
        auto it = locate(oldKey);
        if (it == entries_.end()) {
            entries_.emplace_back(newKey, std::move(value));
        } else {
            *it = Entry(newKey, std::move(value));
        }
    }
    std::vector<K> keys() const {
        std::vector<K> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_)
            out.push_back(e.first);
        return out;
    }

private:
    typename std::vector<Entry>::iterator locate(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    }

    std::vector<Entry> entries_;
};

}  // namespace game
