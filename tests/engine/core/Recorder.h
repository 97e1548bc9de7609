#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"

namespace engine::testing {

// Every lifecycle call of every Recorder, as "label.callback", in call order.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

inline long countOf(std::string_view entry) {
    return std::count(journal().begin(), journal().end(), std::string(entry));
}

// Index of the first journal entry equal to `entry`, or -1.
inline long indexOf(std::string_view entry) {
    auto it = std::find(journal().begin(), journal().end(), std::string(entry));
    return it == journal().end() ? -1 : it - journal().begin();
}

// Writes its lifecycle into the journal; templates can carry it as "Recorder" with a "label".
class Recorder : public Component {
public:
    Recorder() = default;
    explicit Recorder(std::string name) : label(std::move(name)) {}

    std::string label = "r";

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(std::string_view what) { journal().push_back(label + "." + std::string(what)); }
};

inline void registerRecorder() {
    ComponentRegistry::add<Recorder>("Recorder").field("label", &Recorder::label);
}

// The label is set before the component is attached, so that an immediate awake carries it.
inline Recorder& addRecorder(Entity& e, std::string label) {
    return e.addComponent<Recorder>(std::move(label));
}

}  // namespace engine::testing
