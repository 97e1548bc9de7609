/*
 * Checks an entity tree from several sides: lookup by path or name, transforms through parents,
 * the lists of active children and drawn components, and the callbacks components get as they are
 * added, switched, moved or destroyed. The lifecycle tests drive an App, whose frames run the
 * update passes. Their Recorder components write entries such as "a.update" to one shared journal,
 * and the tests compare the journal, or counts and positions in it, with the expected order. The
 * journal outlives a single test, so the Lifecycle fixture empties it before each one.
 */
#include "engine/core/Entity.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

using testing::addRecorder;
using testing::indexOf;
using testing::journal;

// The tolerance takes up the rounding of sines and cosines: a turn of 90 degrees seldom gives an
// exact 0.
void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(EntityFind, FollowsAPathOfChildNames) {
    World world;
    Entity* root = world.createEntity("root");
    Entity* bg = root->createChild("bg");
    Entity* confirm = bg->createChild("confirm");
    Entity* label = confirm->createChild("label");
    Entity* other = root->createChild("other");
    Entity* otherConfirm = other->createChild("confirm");
    bg->createChild("confirm");  // a later sibling of the same name is never the answer

    struct Case {
        const char* path;
        Entity* expected;
    };
    // A path is followed one level at a time from the root's own children, and one missing step
    // makes the whole result null. "bg/label" fails although a label exists further down, since
    // "confirm" is left out.
    const Case cases[] = {
        {"bg", bg},
        {"bg/confirm", confirm},
        {"bg/confirm/label", label},
        {"other/confirm", otherConfirm},
        {"confirm", nullptr},  // a grandchild is not a child
        {"bg/label", nullptr},
        {"missing", nullptr},
        {"bg/confirm/label/deeper", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(root->find(c.path), c.expected) << "path '" << c.path << "'";
}

// Unlike find() on an entity, findDeep() goes below the direct children, and an inactive entity is
// still found. Each search stays in its own tree: "hidden" exists under both roots and gives a
// different entity from each.
TEST(EntityFind, SearchesByNameAtAnyDepthIncludingInactiveEntities) {
    World world;
    Entity* first = world.createEntity("first");
    Entity* hidden = first->createChild("a")->createChild("hidden");
    hidden->setActive(false);
    Entity* second = world.createEntity("second");
    Entity* secondHidden = second->createChild("hidden");

    EXPECT_EQ(first->findDeep("hidden"), hidden);
    EXPECT_EQ(second->findDeep("hidden"), secondHidden);
    EXPECT_EQ(world.find("hidden"), hidden);  // the first root's tree is searched first
    EXPECT_EQ(world.find("second"), second);
    EXPECT_EQ(world.find("nobody"), nullptr);
}

TEST(EntityTransform, WorldPositionGoesThroughEveryParent) {
    struct Case {
        const char* what;
        Vec3 parentPosition;
        float parentRotation;
        Vec2 parentScale;
        Vec3 childLocal;
        Vec3 expectedWorld;
    };
    // A child's local position is scaled, then turned, then moved by its parent. For "rotation
    // then translation", (2,0) turned by 90 degrees is (0,2), and moving it by (10,0) gives
    // (10,2). For "scale before rotation", (1,0) becomes (2,0) and then (0,2); the other order
    // would leave it at (0,1). Depth is just added, 1 + 5 = 6, whatever the rotation.
    const Case cases[] = {
        {"identity", {0, 0}, 0, {1, 1}, {1, 2}, {1, 2}},
        {"translation", {10, 5}, 0, {1, 1}, {1, 2}, {11, 7}},
        {"rotation", {0, 0}, 90, {1, 1}, {1, 0}, {0, 1}},
        {"rotation then translation", {10, 0}, 90, {1, 1}, {2, 0}, {10, 2}},
        {"scale", {0, 0}, 0, {2, 3}, {1, 1}, {2, 3}},
        {"scale before rotation", {0, 0}, 90, {2, 1}, {1, 0}, {0, 2}},
        {"depth passes through", {0, 0, 1}, 180, {1, 1}, {1, 0, 5}, {-1, 0, 6}},
    };
    for (const auto& c : cases) {
        World world;
        Entity* parent = world.createEntity("parent");
        parent->setLocalPosition(c.parentPosition);
        parent->setLocalRotation(c.parentRotation);
        parent->setLocalScale(c.parentScale);
        Entity* child = parent->createChild("child");
        child->setLocalPosition(c.childLocal);
        expectNear(child->position(), c.expectedWorld, c.what);

        // Setting a world position under the same parent lands exactly there.
        Vec3 target{-3, 4, 2};
        // This needs the inverse of the parent's transform: under the "scale" row's (2,3), the
        // target (-3,4) is reached with the local position (-1.5, 1.333). No row has a scale of 0,
        // which could not be undone.
        child->setPosition(target);
        expectNear(child->position(), target, std::string(c.what) + ", set back");
    }
}

TEST(EntityTransform, GrandparentsComposeRotationScaleAndTranslation) {
    World world;
    Entity* grandparent = world.createEntity("gp");
    grandparent->setLocalPosition({100, 0});
    grandparent->setLocalRotation(90);
    Entity* parent = grandparent->createChild("p");
    parent->setLocalPosition({10, 0});
    parent->setLocalRotation(90);
    parent->setLocalScale({2, 2});
    Entity* child = parent->createChild("c");
    child->setLocalPosition({1, 0});

    // The parent's (10,0) is turned by the grandparent to (0,10) and then moved by (100,0).
    expectNear(parent->position(), {100, 10}, "parent");
    // (1,0) scaled to (2,0), turned to (0,2), moved to (10,2) in the grandparent, turned to (-2,10).
    expectNear(child->position(), {98, 10}, "child");
    // Rotations add up along the chain, 90 + 90 here; the child has none of its own.
    EXPECT_FLOAT_EQ(child->rotation(), 180.f);
    expectNear(child->inverseTransformPoint(child->transformPoint({0.5f, -0.25f})), {0.5f, -0.25f},
               "round trip");
}

TEST(EntityTransform, ReparentingKeepsWorldOrLocalPositionAsAsked) {
    World world;
    Entity* from = world.createEntity("from");
    from->setLocalPosition({5, 5});
    Entity* to = world.createEntity("to");
    to->setLocalPosition({-10, 0});
    to->setLocalRotation(90);

    Entity* kept = from->createChild("kept");
    kept->setLocalPosition({1, 0});
    // The child stands at (5,5) + (1,0) = (6,5). To stay there its local position has to change:
    // (6,5) is (16,5) away from the new parent, and turning that back by 90 degrees gives (5,-16).
    kept->setParent(to, true);
    EXPECT_EQ(kept->parent(), to);
    expectNear(kept->position(), {6, 5}, "world kept");

    Entity* moved = from->createChild("moved");
    moved->setLocalPosition({1, 0});
    // Here the local (1,0) stays as it is, so the new parent turns it to (0,1) and moves it to
    // (-10,1).
    moved->setParent(to, false);
    expectNear(moved->localPosition(), {1, 0}, "local kept");
    expectNear(moved->position(), {-10, 1}, "world follows the new parent");
    EXPECT_EQ(from->childCount(), 0u);
    EXPECT_EQ(to->childCount(), 2u);
    // The second arrival goes behind the first, so a new child joins at the end of the list.
    EXPECT_EQ(moved->siblingIndex(), 1u);
}

// What forEachActiveChild visits, against the children's own flags, everywhere in the scene.
void expectActiveChildrenAgree(const Entity& e, const std::string& step) {
    std::vector<const Entity*> visited;
    e.forEachActiveChild([&](const Entity& child) { visited.push_back(&child); });
    std::vector<const Entity*> expected;
    for (const auto& child : e.children()) {
        if (child->activeInHierarchy()) expected.push_back(child.get());
    }
    // Comparing whole lists also catches a wrong order or a child visited twice, not just a
    // missing one.
    EXPECT_EQ(visited, expected) << e.name() << " after " << step;
    // Goes on into inactive children as well: everything below them is inactive in the hierarchy,
    // so their lists must come out empty.
    for (const auto& child : e.children())
        expectActiveChildrenAgree(*child, step);
}

// Climbs from e to its root. An entity counts as within itself, and a null e is within nothing.
bool isWithin(const Entity* e, const Entity* ancestor) {
    for (; e != nullptr; e = e->parent()) {
        if (e == ancestor) return true;
    }
    return false;
}

TEST(EntityActiveChildren, FollowActivationReparentingCreationAndDestruction) {
    App app;
    World& world = app.world();
    // References rather than pointers, because entities die during the walk. Dead ones stay in the
    // list and are passed over when an entity is picked.
    std::vector<EntityRef> made;
    for (const char* name : {"a", "b"})
        made.push_back(world.createEntity(name)->ref());
    // The first two stay roots to the end, so that there is always somewhere to work.
    auto kept = [&](const Entity& e) { return e.ref() == made[0] || e.ref() == made[1]; };
    std::mt19937 rng(7);  // a fixed walk through the operations, the same every run
    // Draws again until it meets a living entity. This ends because the first two entries are
    // never destroyed.
    auto pick = [&]() -> Entity* {
        for (;;) {
            const EntityRef ref = made[std::uniform_int_distribution<size_t>(0, made.size() - 1)(rng)];
            if (Entity* e = ref.get()) return e;
        }
    };
    for (int i = 0; i < 600; ++i) {
        Entity* e = pick();
        std::string step;
        // Five equally likely draws, two of them for setActive, so flags change twice as often as
        // any other operation is tried.
        switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
            case 0:
            case 1:
                step = "setActive";
                e->setActive(!e->activeSelf());
                break;
            case 2: {
                step = "createChild";
                made.push_back(e->createChild("c" + std::to_string(i))->ref());
                break;
            }
            case 3: {
                step = "setParent";
                Entity* to = pick();
                // Picking e itself counts too, since isWithin() accepts equality. A null parent
                // then makes e a root instead of closing a loop in the tree.
                if (isWithin(to, e)) to = nullptr;  // never under itself
                if (!kept(*e)) e->setParent(to);
                break;
            }
            default:
                step = "destroy";
                if (!kept(*e)) e->destroy();
                // No frame runs in this walk, so the end of the frame is called by hand to carry
                // out the destruction before the lists are compared.
                world.endOfFrame();
                break;
        }
        for (const auto& root : world.roots())
            expectActiveChildrenAgree(*root, step + " " + std::to_string(i));
        // Stops at the first step that goes wrong, since later steps would build on the same bad
        // list and bury the cause.
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(EntityActiveChildren, AnInactiveParentsChildrenAreInactiveToo) {
    World world;
    Entity* pool = world.createEntity("pool");
    std::vector<Entity*> kept;
    for (int i = 0; i < 5; ++i) {
        kept.push_back(pool->createChild("m" + std::to_string(i)));
        kept.back()->createChild("mask");
        kept.back()->setActive(i % 2 == 0);
    }
    std::vector<std::string> names;
    pool->forEachActiveChild([&](const Entity& child) { names.push_back(child.name()); });
    EXPECT_EQ(names, (std::vector<std::string>{"m0", "m2", "m4"}));

    pool->setActive(false);
    names.clear();
    pool->forEachActiveChild([&](const Entity& child) { names.push_back(child.name()); });
    // m0 still has its own flag set and so does its mask, but the pool above is off, so m0 must
    // report nothing either.
    kept[0]->forEachActiveChild([&](const Entity& child) { names.push_back(child.name()); });
    EXPECT_TRUE(names.empty());
    pool->setActive(true);
    kept[2]->forEachActiveChild([&](const Entity& child) { names.push_back(child.name()); });
    EXPECT_EQ(names, (std::vector<std::string>{"mask"}));
}

// A component of a drawn kind, as the render layer's sprites, texts and masks are.
class Drawable : public Component {
public:
    explicit Drawable(Drawn kind) : Component(kind) {}
};

TEST(EntityDrawn, TheDrawnComponentsAreFoundInOrderAmongTheOthersHoweverMany) {
    using Drawn = Component::Drawn;
    // Past the slots kept inline the entity looks at every component: both ways give the same list.
    for (const int drawnCount : {0, 1, 4, 5, 9}) {
        World world;
        Entity* e = world.createEntity("e");
        std::vector<const Component*> expected;
        for (int i = 0; i < drawnCount; ++i) {
            e->addComponent<Component>();  // never drawn
            // The kinds take turns: with five drawn components they are Sprite, Mask, Text,
            // Sprite, Mask. A plain component stands before each and one more after the last, so
            // the drawn ones are never next to each other.
            const Drawn kind = i % 3 == 0 ? Drawn::Sprite : (i % 3 == 1 ? Drawn::Mask : Drawn::Text);
            expected.push_back(&e->addComponent<Drawable>(kind));
        }
        e->addComponent<Component>();
        std::vector<const Component*> found;
        e->forEachDrawn([&](const Component& c) { found.push_back(&c); });
        EXPECT_EQ(found, expected) << drawnCount << " drawn";
    }
}

// Gives each test a fresh App and an empty journal. Registering the Recorder lets a template
// create one by its type name.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        testing::registerRecorder();
    }
    App app;
    // Bound to the App declared above it; members are built in order of declaration, so the two
    // must not be swapped.
    World& world = app.world();
};

TEST_F(Lifecycle, AwakeAndOnEnableComeAtOnceAndStartBeforeTheFirstUpdate) {
    Entity* e = world.createEntity("e");
    addRecorder(*e, "a");
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.awake", "a.onEnable"}));

    app.frame(0.025f);  // one fixed step each, so that fixedUpdate comes first in the frame
    // The first frame leaves 0.005 of its 0.025 over, which makes 0.03 here: still one step of
    // 0.02.
    app.frame(0.025f);
    const std::vector<std::string> expected{"a.awake",       "a.onEnable", "a.start",
                                            "a.fixedUpdate", "a.update",   "a.lateUpdate",
                                            "a.fixedUpdate", "a.update",   "a.lateUpdate"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(Lifecycle, AnInactiveEntityWakesOnlyWhenActivatedAndOnlyOnce) {
    Entity* e = world.createEntity("e");
    e->setActive(false);
    addRecorder(*e, "a");
    app.frame(0.005f);
    EXPECT_TRUE(journal().empty());

    e->setActive(true);
    app.frame(0.005f);
    e->setActive(false);
    app.frame(0.005f);
    e->setActive(true);
    // The three frames add up to 0.015, less than a fixed step of 0.02, so no fixedUpdate shows
    // up. The second activation brings only onEnable, because awake and start have already had
    // their one call.
    const std::vector<std::string> expected{"a.awake",      "a.onEnable",  "a.start",   "a.update",
                                            "a.lateUpdate", "a.onDisable", "a.onEnable"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeButKeepsEachActiveSelf) {
    Entity* parent = world.createEntity("parent");
    Entity* child = parent->createChild("child");
    Entity* idle = parent->createChild("idle");
    addRecorder(*child, "child");
    idle->setActive(false);
    addRecorder(*idle, "idle");

    // Switching the parent off changes what the child is in the hierarchy, not its own flag; that
    // flag is what brings the child back, and leaves "idle" off, when the parent returns.
    parent->setActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(testing::countOf("child.onDisable"), 1);

    parent->setActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_FALSE(idle->activeInHierarchy());  // its own flag still holds it back
    // Once when the Recorder was added and once now, while awake stays at a single call.
    EXPECT_EQ(testing::countOf("child.onEnable"), 2);
    EXPECT_EQ(testing::countOf("child.awake"), 1);
    EXPECT_EQ(testing::countOf("idle.awake"), 0);
}

TEST_F(Lifecycle, ADisabledComponentIsNotUpdatedAndIsToldOfEachChange) {
    Entity* e = world.createEntity("e");
    auto& r = addRecorder(*e, "a");
    // The entity stays active; the component's own switch alone is enough to keep it out of the
    // update pass.
    r.setEnabled(false);
    app.frame(0.01f);
    EXPECT_EQ(testing::countOf("a.update"), 0);
    EXPECT_FALSE(r.isActiveAndEnabled());

    r.setEnabled(true);
    app.frame(0.01f);
    EXPECT_EQ(testing::countOf("a.onDisable"), 1);
    EXPECT_EQ(testing::countOf("a.onEnable"), 2);
    EXPECT_EQ(testing::countOf("a.update"), 1);
}

TEST_F(Lifecycle, UpdatesKeepAStableOrderAcrossDisablingAndDestruction) {
    Entity* a = world.createEntity("a");
    Entity* b = world.createEntity("b");
    Entity* c = world.createEntity("c");
    addRecorder(*a, "a");
    addRecorder(*b, "b");
    addRecorder(*c, "c");
    // Turns the journal into one letter for each update, such as "abc", and empties it, so each
    // call covers the frames since the last. It takes the first character of an entry, so labels
    // here must be a single letter.
    auto updates = [] {
        std::string order;
        for (const auto& entry : journal()) {
            if (entry.ends_with(".update")) order += entry.front();
        }
        journal().clear();
        return order;
    };
    app.frame(0.005f);
    EXPECT_EQ(updates(), "abc");

    // Switching off and on again must not send "a" to the back of the line, which would give
    // "bca".
    a->setActive(false);
    a->setActive(true);
    app.frame(0.005f);
    EXPECT_EQ(updates(), "abc");

    b->destroy();
    app.frame(0.005f);  // b still updates in the frame it is destroyed
    addRecorder(*world.createEntity("d"), "d");
    app.frame(0.005f);
    // Two frames in one string: "abc" from the frame in which b was destroyed, then "acd", where b
    // is gone and the new d comes last.
    EXPECT_EQ(updates(), "abcacd");
}

TEST_F(Lifecycle, AComponentBornDisabledAwakensWhenFirstEnabled) {
    Entity* e = world.createEntity("e");
    auto component = std::make_unique<testing::Recorder>("late");
    // Switched off before the entity takes it over, so adding it to an active entity calls neither
    // awake nor onEnable.
    component->setEnabled(false);
    auto& r = static_cast<testing::Recorder&>(e->addComponent(std::move(component)));
    EXPECT_TRUE(journal().empty());
    r.setEnabled(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"late.awake", "late.onEnable"}));
}

TEST_F(Lifecycle, ATemplateTreeIsAwakeEverywhereBeforeAnyOnEnable) {
    // The inactive "off" sits between two active siblings, so the walk has to pass over it and
    // still reach "b".
    auto parsed = parseTemplate(R"({"name": "root", "components": [{"type": "Recorder", "label": "root"}],
        "children": [
          {"name": "a", "components": [{"type": "Recorder", "label": "a"}],
           "children": [{"name": "a1", "components": [{"type": "Recorder", "label": "a1"}]}]},
          {"name": "off", "active": false, "components": [{"type": "Recorder", "label": "off"}]},
          {"name": "b", "components": [{"type": "Recorder", "label": "b"}]}
        ]})",
                                "tree.json");
    // Asserted rather than expected, because the definition is dereferenced on the next line.
    ASSERT_TRUE(parsed.def) << parsed.error;
    Entity* root = world.adopt(buildEntity(*parsed.def));

    // Two passes over the tree, each with a parent before its children and siblings in order. In
    // its onEnable a component can thus count on every active entity of the tree being awake.
    const std::vector<std::string> expected{"root.awake",    "a.awake",    "a1.awake",    "b.awake",
                                            "root.onEnable", "a.onEnable", "a1.onEnable", "b.onEnable"};
    EXPECT_EQ(journal(), expected);

    journal().clear();
    // The late entity catches up by itself; the rest of the tree gets no second call.
    root->find("off")->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"off.awake", "off.onEnable"}));
}

TEST_F(Lifecycle, AChildAddedToALiveParentStartsItsLifeAtOnce) {
    Entity* parent = world.createEntity("parent");
    Entity* child = parent->createChild("child");
    addRecorder(*child, "child");
    EXPECT_LT(indexOf("child.awake"), indexOf("child.onEnable"));

    Entity* hiddenParent = world.createEntity("hidden");
    hiddenParent->setActive(false);
    Entity* waiting = hiddenParent->createChild("waiting");
    addRecorder(*waiting, "waiting");
    EXPECT_EQ(indexOf("waiting.awake"), -1);
    // Moving from an inactive parent to an active one counts as an activation, though nobody calls
    // setActive() on the entity.
    waiting->setParent(parent);
    EXPECT_NE(indexOf("waiting.awake"), -1);
    EXPECT_TRUE(waiting->activeInHierarchy());
}

// In its update, switches others on and off: an entity, a component.
class Switcher : public Component {
public:
    // Each target is optional; a null one is skipped, so a fresh Switcher changes nothing.
    Entity* activate = nullptr;
    Entity* deactivate = nullptr;
    Component* disable = nullptr;
    void update() override {
        if (activate != nullptr) activate->setActive(true);
        if (deactivate != nullptr) deactivate->setActive(false);
        if (disable != nullptr) disable->setEnabled(false);
    }
};

// What an update switches on or off later in the list counts in that same pass, as it always did: the
// passes skip what is inactive without asking each component, so their marks must follow every change.
TEST_F(Lifecycle, WhatAnEarlierUpdateSwitchesCountsInThatSamePass) {
    // Updates run in the order of creation, so the Switcher must come first for its changes to
    // meet the others later in the same pass.
    Entity* first = world.createEntity("first");
    auto& switcher = first->addComponent<Switcher>();
    Entity* waking = world.createEntity("waking");
    addRecorder(*waking, "waking");
    Entity* parent = world.createEntity("parent");
    addRecorder(*parent->createChild("child"), "child");
    Entity* plain = world.createEntity("plain");
    auto& disabled = addRecorder(*plain, "disabled");
    // Lets everything start and update once while the Switcher is idle, so the next frames show
    // the effect of switching alone.
    app.frame(0.005f);
    waking->setActive(false);
    journal().clear();

    switcher.activate = waking;
    switcher.deactivate = parent;
    switcher.disable = &disabled;
    app.frame(0.005f);
    EXPECT_EQ(testing::countOf("waking.update"), 1);
    EXPECT_EQ(testing::countOf("child.update"), 0);
    EXPECT_EQ(testing::countOf("disabled.update"), 0);

    // The opposite direction: the child must update in the very pass that brings its parent back.
    // The component is enabled between frames instead.
    switcher.activate = parent;
    switcher.deactivate = nullptr;
    switcher.disable = nullptr;
    disabled.setEnabled(true);
    journal().clear();
    app.frame(0.005f);
    EXPECT_EQ(testing::countOf("child.update"), 1);
    EXPECT_EQ(testing::countOf("disabled.update"), 1);
}

// Counts only its updates: its other passes are the base versions, which the world stops calling.
class UpdateOnly : public Component {
public:
    int starts = 0;
    int updates = 0;
    // The start call has to come even though the first pass to reach this component, the fixed
    // one, has nothing of its own to run.
    void start() override { ++starts; }
    void update() override { ++updates; }
};

TEST_F(Lifecycle, AComponentWithoutAnOverrideForAPassStillStartsOnceAndUpdatesEveryFrame) {
    Entity* e = world.createEntity("e");
    auto& counted = e->addComponent<UpdateOnly>();
    for (int i = 0; i < 3; ++i)
        app.frame(0.025f);  // a fixed step each: the fixed pass reaches it first
    EXPECT_EQ(counted.starts, 1);
    EXPECT_EQ(counted.updates, 3);

    // The inactive frame adds no update, so the total goes from 3 to 4 with the last frame.
    // Switching the entity and then the component off and on must neither lose the update pass nor
    // repeat start.
    e->setActive(false);
    app.frame(0.025f);
    e->setActive(true);
    counted.setEnabled(false);
    counted.setEnabled(true);
    app.frame(0.025f);
    EXPECT_EQ(counted.starts, 1);
    EXPECT_EQ(counted.updates, 4);
}

}  // namespace
}  // namespace engine
