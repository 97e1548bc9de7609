#pragma once

#include <functional>
#include <vector>

namespace engine {

// Callbacks of one UI event, run in the order they were added. A listener may close the screen
// (destruction is deferred) or replace the listeners while they run: a copy runs.
template <typename... Args>
class Listeners {
public:
    void add(std::function<void(Args...)> listener) { list_.push_back(std::move(listener)); }
    void clear() { list_.clear(); }
    bool empty() const { return list_.empty(); }
    void invoke(Args... args) const {
        auto copy = list_;
        for (auto& listener : copy) {
            if (listener) listener(args...);
        }
    }

private:
    std::vector<std::function<void(Args...)>> list_;
};

}  // namespace engine
