#pragma once

#include <functional>
#include <vector>

namespace game {

namespace detail {

// How to put each single instance made so far back to its first state, in the order they were made.
inline std::vector<std::function<void()>>& singletonResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace detail

// Lazily created single instance of a plain manager, made on the first read of Instance() and kept
// for the rest of the run (never destroyed; resetSingletons only gives it back its first state).
template <typename T>
class Singleton {
public:
    static T& Instance() {
        static T* instance = [] {
            auto* made = new T();  // deliberately never deleted: managers outlive every scene
            detail::singletonResets().push_back([made] { *made = T(); });
            return made;
        }();
        return *instance;
    }

protected:
    Singleton() = default;
};

// Every manager made so far back to the state of a fresh run, at the same address (references to it
// stay valid). For the test harness: each test then starts as a process of its own would, with no
// tables, battle or screens left over from the one before.
inline void resetSingletons() {
    for (const auto& reset : detail::singletonResets())
        reset();
}

}  // namespace game
