#pragma once

namespace game {

// Lazily created single instance of a plain manager, made on the first read of Instance() and kept
// for the rest of the run (never destroyed or replaced).
template <typename T>
class Singleton {
public:
    static T& Instance() {
        static T* instance = new T();  // deliberately never deleted: managers outlive every scene
        return *instance;
    }

protected:
    Singleton() = default;
};

}  // namespace game
