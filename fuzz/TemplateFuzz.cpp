// An entity template on any text: it parses into a tree that can be built, or is refused with a
// reason; never a half-built tree.
#include <cstddef>
#include <cstdint>

#include "engine/core/Entity.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        engine::registerRenderComponents();
        engine::registerPhysicsComponents();
        engine::registerUiComponents();
        return true;
    }();
    (void)registered;
    static engine::World world;  // entities are built for a world, even off-scene
    engine::TemplateParseResult parsed = engine::parseTemplate(fuzz::textOf(data, size), "Prefabs/Fuzz");
    FUZZ_CHECK(parsed.def.has_value() != !parsed.error.empty());
    if (parsed.def) {
        std::unique_ptr<engine::Entity> built = engine::buildEntity(*parsed.def);
        FUZZ_CHECK(built != nullptr);
    }
    return 0;
}
