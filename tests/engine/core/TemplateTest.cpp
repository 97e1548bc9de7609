/*
 * Follows a JSON template on its way to live entities: parseTemplate turns text into a definition
 * or an error message, buildEntity makes a tree from the definition, and a world adopts it.
 * Templates wraps these steps for files found under the resource roots and keeps parsed
 * definitions for reuse. The component registry, the template cache and the roots are shared by
 * the whole process, so the fixture sets them up before each test and resets the cache and the
 * roots afterwards. Further tests cover error texts, independence of instances and templates that
 * copy other templates.
 */
#include "engine/core/Template.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// One field of every kind a template can set.
struct Probe : Component {
    // The starting values, and the empty string and lists below, differ from what kFullTemplate
    // sets, so a field the builder skips shows up in the checks.
    bool flag = false;
    int count = 0;
    float speed = 0.f;
    std::string title;
    Vec2 size;
    Vec3 offset;
    std::vector<int> ids;
    std::vector<float> weights;
    std::vector<std::string> names;
};

// Ties each JSON key to a member pointer under the type name that a template gives in "type". It
// runs again for each test, so registering the same component repeatedly has to work.
void registerProbe() {
    ComponentRegistry::add<Probe>("Probe")
        .field("flag", &Probe::flag)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("title", &Probe::title)
        .field("size", &Probe::size)
        .field("offset", &Probe::offset)
        .field("ids", &Probe::ids)
        .field("weights", &Probe::weights)
        .field("names", &Probe::names);
}

// Position has three numbers here but two in the grandchild, so both accepted lengths are used.
// Fractions such as 0.5 and 2.5 are exact in binary, which lets the lists and vectors be compared
// with plain equality.
constexpr const char* kFullTemplate = R"({
    "name": "root", "tag": "Enemy", "layer": "Monsters", "active": false,
    "position": [1, 2, 3], "rotation": 45, "scale": [2, 0.5],
    "components": [{"type": "Probe", "flag": true, "count": -7, "speed": 2.5, "title": "怪物",
                    "size": [3, 4], "offset": [5, 6], "ids": [1, 2], "weights": [0.5, 1],
                    "names": ["a", "b"]}],
    "children": [{"name": "bg", "children": [{"name": "confirm", "position": [7, 8]}]}]
})";

class Prefabs : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before any parsing, because a component type that is not registered is a
        // parse error.
        registerProbe();
        Templates::clearCache();
        const char* base = std::getenv("HORDE_DATA_DIR");
        root_ = fs::path(base != nullptr ? base : fs::temp_directory_path().string()) / "templates" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        fs::create_directories(root_ / "Prefabs" / "Test");
        // Template paths such as "Prefabs/Test/Tree" are resolved below this one root, with
        // ".json" added.
        Resources::setRoots({root_});
    }
    void TearDown() override {
        // Later tests must not find definitions from this one, or look for files in a folder that
        // is about to be deleted.
        Templates::clearCache();
        Resources::setRoots({});
        fs::remove_all(root_);
    }
    // Takes the name without ".json", as the paths given to Templates do. The temporary stream is
    // closed when the statement ends, so the file is complete before it is loaded.
    void writeTemplate(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "Prefabs" / "Test" / (name + ".json")) << text;
    }
    World world;
    fs::path root_;
};

TEST_F(Prefabs, EveryKeyAndFieldKindReachesTheEntity) {
    // The second argument is just the name to use in error messages; no file called full.json is
    // written.
    auto parsed = parseTemplate(kFullTemplate, "full.json");
    ASSERT_TRUE(parsed.def) << parsed.error;
    Entity* e = world.adopt(buildEntity(*parsed.def));

    EXPECT_EQ(e->name(), "root");
    EXPECT_EQ(e->tag(), "Enemy");
    // The template names its layer in text, while the entity holds whatever Layers::find gives for
    // that name.
    EXPECT_EQ(e->layer(), Layers::find("Monsters"));
    EXPECT_FALSE(e->activeSelf());
    EXPECT_EQ(e->localPosition(), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(e->localRotation(), 45.f);
    EXPECT_EQ(e->localScale(), (Vec2{2, 0.5f}));
    ASSERT_NE(e->find("bg/confirm"), nullptr);
    // The template gives two numbers, so z must be what Vec3{7, 8} leaves it at.
    EXPECT_EQ(e->find("bg/confirm")->localPosition(), (Vec3{7, 8}));
    EXPECT_EQ(e->find("bg/confirm")->parent(), e->find("bg"));

    auto* p = e->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->title, "怪物");
    EXPECT_EQ(p->size, (Vec2{3, 4}));
    EXPECT_EQ(p->offset, (Vec3{5, 6}));
    EXPECT_EQ(p->ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 1.f}));
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Prefabs, ErrorsNameTheSourceTheEntityPathAndTheKey) {
    struct Case {
        const char* what;
        const char* kidBody;  // the keys of "root/kid" after its name
        // Must appear in the message in single quotes. For an unknown component it is the type's
        // name, not a key.
        const char* key;
    };
    // Values are never bent to fit: 1 is not a bool, 1.5 is not cut down to 1, and 3000000000 is
    // above 2147483647, the largest 32-bit int. A list of the wrong length is refused too, and so
    // is a key nobody knows.
    const Case cases[] = {
        {"tag", R"("tag": 3)", "tag"},
        {"layer", R"("layer": 1)", "layer"},
        {"empty layer", R"("layer": "")", "layer"},
        {"active", R"("active": "yes")", "active"},
        {"position too short", R"("position": [1])", "position"},
        {"position not numbers", R"("position": ["a", 1])", "position"},
        {"rotation", R"("rotation": "left")", "rotation"},
        {"scale", R"("scale": 2)", "scale"},
        {"components", R"("components": {})", "components"},
        {"component without type", R"("components": [{"flag": true}])", "type"},
        {"unknown component", R"("components": [{"type": "Nope"}])", "Nope"},
        {"unknown field", R"("components": [{"type": "Probe", "nonsense": 1}])", "nonsense"},
        {"bool", R"("components": [{"type": "Probe", "flag": 1}])", "flag"},
        {"int given a fraction", R"("components": [{"type": "Probe", "count": 1.5}])", "count"},
        {"int out of range", R"("components": [{"type": "Probe", "count": 3000000000}])", "count"},
        {"float", R"("components": [{"type": "Probe", "speed": "fast"}])", "speed"},
        {"string", R"("components": [{"type": "Probe", "title": 3}])", "title"},
        {"vec2 too short", R"("components": [{"type": "Probe", "size": [1]}])", "size"},
        {"vec2 too long", R"("components": [{"type": "Probe", "size": [1, 2, 3]}])", "size"},
        {"vec3 too long", R"("components": [{"type": "Probe", "offset": [1, 2, 3, 4]}])", "offset"},
        {"vec3 not numbers", R"("components": [{"type": "Probe", "offset": [1, true]}])", "offset"},
        {"int list", R"("components": [{"type": "Probe", "ids": [1, "a"]}])", "ids"},
        {"int list not a list", R"("components": [{"type": "Probe", "ids": 5}])", "ids"},
        {"float list", R"("components": [{"type": "Probe", "weights": ["x"]}])", "weights"},
        {"string list", R"("components": [{"type": "Probe", "names": [1]}])", "names"},
        {"children", R"("children": {})", "children"},
        {"unknown key", R"("colour": "red")", "colour"},
    };
    for (const auto& c : cases) {
        // Puts the faulty keys one level down. The "tag" case becomes {"name": "root", "children":
        // [{"name": "kid", "tag": 3}]}, so the message has to give the path root/kid and not just
        // the root.
        std::string json =
            std::string(R"({"name": "root", "children": [{"name": "kid", )") + c.kidBody + "}]}";
        auto parsed = parseTemplate(json, "Prefabs/Test/Broken.json");
        // One bad key deep in the tree rejects the whole template; no partial definition comes
        // back.
        EXPECT_FALSE(parsed.def) << c.what;
        EXPECT_NE(parsed.error.find("Prefabs/Test/Broken.json"), std::string::npos)
            << c.what << ": " << parsed.error;
        EXPECT_NE(parsed.error.find("root/kid"), std::string::npos) << c.what << ": " << parsed.error;
        // The quotes keep a short key such as ids or tag from matching inside some other word of
        // the message.
        EXPECT_NE(parsed.error.find(std::string("'") + c.key + "'"), std::string::npos)
            << c.what << ": " << parsed.error;
    }
}

TEST_F(Prefabs, ErrorsInTheDocumentItselfNameTheSource) {
    struct Case {
        const char* what;
        const char* json;
        const char* fragment;
    };
    // The first two texts yield no entity to name, so the source is all the message can be checked
    // for. A child without a name has no path of its own, so its parent 'root' is named instead.
    const Case cases[] = {
        {"not JSON", R"({"name": )", "a.json"},
        {"not an object", R"([1, 2])", "a.json"},
        {"root without a name", R"({"tag": "x"})", "'name'"},
        {"child without a name", R"({"name": "root", "children": [{"tag": "x"}]})", "'root'"},
    };
    for (const auto& c : cases) {
        auto parsed = parseTemplate(c.json, "a.json");
        EXPECT_FALSE(parsed.def) << c.what;
        EXPECT_NE(parsed.error.find("a.json"), std::string::npos) << c.what << ": " << parsed.error;
        EXPECT_NE(parsed.error.find(c.fragment), std::string::npos) << c.what << ": " << parsed.error;
    }
}

TEST_F(Prefabs, InstancesAreIndependentTreesFromOneCachedParse) {
    writeTemplate("Tree", kFullTemplate);
    const EntityDef* def = Templates::load("Prefabs/Test/Tree");
    ASSERT_NE(def, nullptr);
    // The same pointer again shows that the second load was answered from the cache.
    EXPECT_EQ(Templates::load("Prefabs/Test/Tree"), def);

    Entity* parent = world.createEntity("parent");
    Entity* a = Templates::instantiate("Prefabs/Test/Tree");
    Entity* b = Templates::instantiate("Prefabs/Test/Tree", parent);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), parent);
    EXPECT_NE(a->find("bg/confirm"), b->find("bg/confirm"));

    // Changes a list, a string, a child's name and the position of one instance. If the two shared
    // any of these, the checks on b would see it.
    a->getComponent<Probe>()->ids.push_back(3);
    a->getComponent<Probe>()->title = "changed";
    a->find("bg")->setName("renamed");
    a->setLocalPosition({50, 50});
    EXPECT_EQ(b->getComponent<Probe>()->ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(b->getComponent<Probe>()->title, "怪物");
    EXPECT_NE(b->find("bg"), nullptr);
    EXPECT_EQ(b->localPosition(), (Vec3{1, 2, 3}));

    // An EntityRef turns false once its entity is gone, so this one shows whether destroying a
    // takes part of b along.
    EntityRef bConfirm = b->find("bg/confirm")->ref();
    a->destroy();
    // A destroyed entity stays until the frame ends. No App drives this world, so the end of the
    // frame is run by hand.
    world.endOfFrame();
    EXPECT_TRUE(bConfirm);
    Entity* c = Templates::instantiate("Prefabs/Test/Tree");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getComponent<Probe>()->title, "怪物");  // the cache was not touched by the instances
}

TEST_F(Prefabs, OtherRootsAreReadAfresh) {
    writeTemplate("Swap", R"({"name": "first"})");
    World world;
    // Puts the first version in the cache, without which the later change of roots would prove
    // nothing.
    ASSERT_EQ(Templates::instantiate("Prefabs/Test/Swap")->name(), "first");
    // Lies inside root_, so TearDown deletes it as well. The template has the same relative path
    // in both roots, and only the root tells the two files apart.
    const fs::path other = root_ / "other";
    fs::create_directories(other / "Prefabs" / "Test");
    std::ofstream(other / "Prefabs" / "Test" / "Swap.json") << R"({"name": "second"})";
    Resources::setRoots({other});  // no clearCache: the cache knows its roots changed
    EXPECT_EQ(Templates::instantiate("Prefabs/Test/Swap")->name(), "second");
}

TEST_F(Prefabs, AMissingOrBrokenTemplateIsLoggedAndGivesNothing) {
    // Valid JSON with an unregistered component, so it fails later than a syntax error would.
    writeTemplate("Broken", R"({"name": "x", "components": [{"type": "Nope"}]})");
    LogCapture log;
    EXPECT_EQ(Templates::instantiate("Prefabs/Test/Missing"), nullptr);
    EXPECT_TRUE(log.contains("Prefabs/Test/Missing.json"));
    EXPECT_EQ(Templates::instantiate("Prefabs/Test/Broken"), nullptr);
    EXPECT_TRUE(log.contains("Prefabs/Test/Broken.json"));
    EXPECT_TRUE(log.contains("Nope"));
    EXPECT_EQ(Templates::instantiate("../Prefabs/Test/Broken"), nullptr);
    // A failed instantiate must not leave a half-built entity in the world.
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(Prefabs, RegisteringComponentsAgainKeepsParsedTemplatesUsable) {
    // Parsed under one registration and built after two more, so the definition must not depend on
    // registry entries that registering again replaces.
    auto parsed = parseTemplate(kFullTemplate, "full.json");
    ASSERT_TRUE(parsed.def) << parsed.error;
    registerProbe();  // start-up code may register every layer's components more than once
    registerProbe();
    Entity* e = world.adopt(buildEntity(*parsed.def));
    ASSERT_NE(e->getComponent<Probe>(), nullptr);
    EXPECT_EQ(e->getComponent<Probe>()->title, "怪物");
    EXPECT_EQ(e->getComponent<Probe>()->names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Prefabs, AChildMayCopyAnotherTemplateAndChangeTheCopy) {
    writeTemplate("Panel", R"({"name": "panel", "position": [1, 1],
        "components": [{"type": "Probe", "count": 3}],
        "children": [{"name": "button", "children": [{"name": "Text"}]}]})");
    // The first copy changes nothing but active. The second takes a new name and position and
    // brings a child of its own.
    writeTemplate("Screen", R"({"name": "screen", "children": [
        {"template": "Prefabs/Test/Panel", "active": false},
        {"template": "Prefabs/Test/Panel", "name": "second", "position": [5, 6],
         "children": [{"name": "extra"}]}]})");
    Entity* screen = Templates::instantiate("Prefabs/Test/Screen");
    ASSERT_NE(screen, nullptr);
    // This copy gave no name, so it is found under the template's own name.
    Entity* first = screen->find("panel");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->localPosition().x, 1.f);
    EXPECT_EQ(first->getComponent<Probe>()->count, 3);
    EXPECT_NE(first->find("button/Text"), nullptr);
    Entity* second = screen->find("second");
    ASSERT_NE(second, nullptr);
    // The false set on the first copy must not reach the second, though both come from one
    // template.
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(second->localPosition().y, 6.f);
    EXPECT_NE(second->find("button/Text"), nullptr);
    EXPECT_NE(second->find("extra"), nullptr);  // children are added to the copy's own
}

TEST_F(Prefabs, ACopyOfAMissingBrokenOrEndlessTemplateIsAnError) {
    // Copies itself without end, so parsing would never finish without a limit on nesting.
    writeTemplate("Self", R"({"name": "self", "children": [{"template": "Prefabs/Test/Self"}]})");
    writeTemplate("Broken", R"({"name": )");
    // The expected texts are parts of the real messages, so rewording a message means changing it
    // here too. The second row wants the name of the broken file, not that of the template which
    // copies it.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"name": "a", "children": [{"template": "Prefabs/Test/Nowhere"}]})",
         "模板不存在: Prefabs/Test/Nowhere.json"},
        {R"({"name": "a", "children": [{"template": "Prefabs/Test/Broken"}]})",
         "Prefabs/Test/Broken.json: 不是有效的 JSON"},
        {R"({"name": "a", "children": [{"template": "Prefabs/Test/Self"}]})", "模板嵌套过深"},
        {R"({"name": "a", "children": [{"template": 7}]})", "键 'template' 应为字符串"},
    };
    for (const auto& c : cases) {
        // Copies are resolved while parsing, so these errors appear here before anything is built.
        auto parsed = parseTemplate(c.text, "Prefabs/Test/A.json");
        EXPECT_FALSE(parsed.def) << c.text;
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

}  // namespace
}  // namespace engine
