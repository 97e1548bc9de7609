/*
 * Checks when entities are destroyed, what becomes of references to them, and how scenes replace
 * one another. Destroy requests and scene loads are queued and carried out at the end of a frame,
 * so the tests make a request, run app.frame() and then look at the world. Recorder components
 * write their callbacks into a shared journal, which shows how often and in what order they ran.
 * The later tests use two small registered scenes and a persistent manager that survives the
 * change between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

using testing::addRecorder;
using testing::countOf;
using testing::journal;

class Scene : public ::testing::Test {
protected:
    // The journal is one static list for the whole process, so entries of earlier tests would
    // spoil the counts.
    void SetUp() override { journal().clear(); }
    App app;
    // Refers into app, so it has to be declared after it.
    World& world = app.world();
};

class SelfDestroyer : public Component {
public:
    // Requests destruction during the update; the entity goes through the rest of the frame,
    // lateUpdate included, before it is removed.
    void update() override { entity().destroy(); }
};

// Sees, late in the frame, whether the watched entity is still there with its destruction pending.
class Watcher : public Component {
public:
    EntityRef watched;
    bool seenInLateUpdate = false;
    void lateUpdate() override { seenInLateUpdate = watched.alive() && watched.get()->destroyRequested(); }
};

TEST_F(Scene, DestroyTakesEffectAtTheEndOfTheFrame) {
    Entity* victim = world.createEntity("victim");
    victim->addComponent<SelfDestroyer>();
    auto& recorder = addRecorder(*victim, "victim");
    EntityRef ref = victim->ref();
    Handle<testing::Recorder> handle = handleOf(recorder);
    auto& watcher = world.createEntity("watcher")->addComponent<Watcher>();
    watcher.watched = ref;
    // Taken after both entities exist, so losing the victim alone leaves exactly one fewer.
    const size_t before = world.entityCount();

    app.frame(1.f / 60.f);
    EXPECT_TRUE(watcher.seenInLateUpdate);  // still there for the rest of its frame
    EXPECT_EQ(countOf("victim.lateUpdate"), 1);
    EXPECT_EQ(world.find("victim"), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(handle);
    EXPECT_EQ(world.entityCount(), before - 1);

    // A new entity takes the freed slot; the old references still read as none.
    Entity* successor = world.createEntity("successor");
    // The same index is in use again, so the checks below prove that an old reference is told
    // apart by more than its slot number.
    ASSERT_EQ(successor->ref().index, ref.index);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(successor->ref().get(), successor);
}

// The references are declared outside the block that holds the first world, so they are still
// there after that world and its entities have ended.
TEST(SceneDestroy, ReferencesKeptPastTheirWorldReadAsNoneInTheNext) {
    EntityRef ref;
    Handle<testing::Recorder> handle;
    {
        World gone;
        Entity* e = gone.createEntity("kept");
        ref = e->ref();
        handle = handleOf(addRecorder(*e, "kept"));
    }
    World next;  // a manager's handle outlives the world of a scene or a test
    Entity* successor = next.createEntity("successor");
    // The first entity of a fresh world gets the same index as the first one of the old world, so
    // comparing indices alone would make the old reference name the successor.
    ASSERT_EQ(successor->ref().index, ref.index);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(successor->ref().get(), successor);
}

// Each case asks for the destruction of a parent with one child in a different way, and both must
// still get exactly one onDisable and one onDestroy. The child goes with its parent even where
// only the parent is asked for.
TEST(SceneDestroy, CallbacksRunOnceWhateverTheOrderOfRequests) {
    struct Case {
        const char* what;
        std::function<void(Entity& parent, Entity& child)> request;
    };
    const Case cases[] = {
        {"twice",
         [](Entity& p, Entity&) {
             p.destroy();
             p.destroy();
         }},
        {"child then parent",
         [](Entity& p, Entity& c) {
             c.destroy();
             p.destroy();
         }},
        {"parent then child",
         [](Entity& p, Entity& c) {
             p.destroy();
             c.destroy();
         }},
        {"after deactivation",
         [](Entity& p, Entity&) {
             // Deactivating already triggers onDisable, so the destruction that follows must not
             // call it a second time.
             p.setActive(false);
             p.destroy();
         }},
    };
    for (const auto& c : cases) {
        journal().clear();
        App app;
        Entity* parent = app.world().createEntity("parent");
        Entity* child = parent->createChild("child");
        addRecorder(*parent, "parent");
        addRecorder(*child, "child");
        EntityRef childRef = child->ref();

        c.request(*parent, *child);
        app.frame(1.f / 60.f);
        // The second frame would bring to light a callback that is repeated later.
        app.frame(1.f / 60.f);

        EXPECT_FALSE(childRef) << c.what;
        for (const char* label : {"parent", "child"}) {
            std::string name(label);
            EXPECT_EQ(countOf(name + ".onDisable"), 1) << c.what << ": " << name;
            EXPECT_EQ(countOf(name + ".onDestroy"), 1) << c.what << ": " << name;
        }
        // Children are told first, and everything is disabled before anything is destroyed.
        EXPECT_LT(testing::indexOf("child.onDestroy"), testing::indexOf("parent.onDestroy")) << c.what;
        EXPECT_LT(testing::indexOf("child.onDisable"), testing::indexOf("parent.onDestroy")) << c.what;
    }
}

// Destroys another entity when it is destroyed itself.
class Chain : public Component {
public:
    EntityRef next;
    void onDestroy() override {
        // The reference reads as null once its entity is gone, so a link that is already broken is
        // skipped.
        if (Entity* e = next.get()) e->destroy();
    }
};

TEST_F(Scene, DestructionRequestedWhileDestroyingHappensInTheSameFrame) {
    Entity* first = world.createEntity("first");
    Entity* second = world.createEntity("second");
    Entity* third = world.createEntity("third");
    first->addComponent<Chain>().next = second->ref();
    second->addComponent<Chain>().next = third->ref();
    EntityRef thirdRef = third->ref();

    first->destroy();
    // Destroying first requests second from within onDestroy, and destroying second requests
    // third. One call has to go on until no request is left, or the chain would need three frames.
    world.endOfFrame();
    EXPECT_FALSE(thirdRef);
    EXPECT_TRUE(world.roots().empty());
}

// Two scenes and a manager that lives across them, as the game's start-up builds them.
class Scenes : public Scene {
protected:
    void SetUp() override {
        Scene::SetUp();
        // Building scene 0 creates the manager only if none is found. The manager survives scene
        // changes, so returning to this scene would otherwise add another one each time.
        world.registerScene(0, [](World& w) {
            if (w.find("manager") == nullptr) {
                Entity* manager = w.createEntity("manager");
                addRecorder(*manager, "manager");
                manager->createChild("audio");
                manager->markPersistent();
            }
            addRecorder(*w.createEntity("menu"), "menu");
        });
        world.registerScene(1, [](World& w) { addRecorder(*w.createEntity("battle"), "battle"); });
        // Loads at once, so that each test starts with scene 0 already built and without having
        // run a frame.
        world.loadSceneNow(0);
    }
    // Looks at root entities only, which is enough to spot a doubled menu or manager.
    size_t countNamed(std::string_view name) const {
        size_t n = 0;
        for (const auto& root : world.roots())
            n += root->name() == name ? 1 : 0;
        return n;
    }
};

TEST_F(Scenes, LoadingReplacesTheSceneButKeepsPersistentEntities) {
    EntityRef manager = world.find("manager")->ref();
    EntityRef menu = world.find("menu")->ref();

    world.loadScene(1);
    EXPECT_EQ(world.activeSceneIndex(), 0);  // deferred like destruction
    EXPECT_TRUE(menu);

    app.frame(1.f / 60.f);
    EXPECT_EQ(world.activeSceneIndex(), 1);
    EXPECT_FALSE(menu);
    EXPECT_EQ(manager.get(), world.find("manager"));
    EXPECT_NE(manager.get()->find("audio"), nullptr);
    EXPECT_NE(world.find("battle"), nullptr);
    EXPECT_EQ(countOf("menu.onDestroy"), 1);
    // A persistent entity is left alone by the unload: it isn't even disabled and enabled again.
    EXPECT_EQ(countOf("manager.onDisable"), 0);
}

TEST_F(Scenes, LoadingTheFirstSceneAgainRebuildsItAroundTheSameManager) {
    EntityRef manager = world.find("manager")->ref();
    EntityRef firstMenu = world.find("menu")->ref();
    world.loadScene(1);
    app.frame(1.f / 60.f);
    world.loadScene(0);
    app.frame(1.f / 60.f);

    EXPECT_EQ(world.activeSceneIndex(), 0);
    EXPECT_EQ(world.find("battle"), nullptr);
    EXPECT_FALSE(firstMenu);
    EXPECT_EQ(countNamed("menu"), 1u);
    EXPECT_EQ(countNamed("manager"), 1u);
    EXPECT_TRUE(manager);
    // The menu is built anew on each load of scene 0, in SetUp and again here, whereas the manager
    // wakes once, in SetUp.
    EXPECT_EQ(countOf("menu.awake"), 2);
    EXPECT_EQ(countOf("manager.awake"), 1);

    // Reloading the scene that is already active rebuilds it too.
    EntityRef secondMenu = world.find("menu")->ref();
    world.loadScene(0);
    app.frame(1.f / 60.f);
    EXPECT_FALSE(secondMenu);
    EXPECT_EQ(countNamed("menu"), 1u);
}

TEST_F(Scenes, AChildMarkedPersistentBecomesARootWhereItStood) {
    Entity* menu = world.find("menu");
    menu->setLocalPosition({10, 0});
    Entity* keeper = menu->createChild("keeper");
    keeper->setLocalPosition({1, 2});
    keeper->markPersistent();
    EXPECT_EQ(keeper->parent(), nullptr);
    // The menu stands at (10, 0) and the keeper at (1, 2) relative to it, so detaching has to keep
    // the world position (11, 2) and not the local one.
    EXPECT_FLOAT_EQ(keeper->position().x, 11.f);
    EXPECT_FLOAT_EQ(keeper->position().y, 2.f);

    world.loadScene(1);
    app.frame(1.f / 60.f);
    EXPECT_NE(world.find("keeper"), nullptr);
}

TEST_F(Scenes, AnEntityPutUnderASceneEntityIsNoLongerPersistent) {
    Entity* manager = world.find("manager");
    EntityRef ref = manager->ref();
    // Becoming a child of the menu ends the manager's persistence, so it is unloaded together with
    // the menu's scene.
    manager->setParent(world.find("menu"));
    EXPECT_FALSE(manager->persistent());
    world.loadScene(1);
    app.frame(1.f / 60.f);
    EXPECT_FALSE(ref);
}

// Asks for the persistent manager to go when the scene it belongs to is unloaded.
class TakesManagerAlong : public Component {
public:
    void onDestroy() override {
        // Runs in the middle of the unload, when destroy requests are already being worked
        // through.
        if (Entity* m = World::current().find("manager")) m->destroy();
    }
};

TEST_F(Scenes, DestroyRequestsMadeDuringASceneLoadAreNotForgotten) {
    EntityRef manager = world.find("manager")->ref();
    world.find("menu")->addComponent<TakesManagerAlong>();
    world.loadScene(1);
    app.frame(1.f / 60.f);
    // The request arises while the first frame is completing the load, so a second frame leaves it
    // time to be carried out.
    app.frame(1.f / 60.f);
    EXPECT_FALSE(manager);
    EXPECT_EQ(countOf("manager.onDestroy"), 1);
}

TEST_F(Scenes, ADestroyRequestedBeforeAnImmediateLoadStillHappens) {
    Entity* audio = world.find("manager")->find("audio");
    EntityRef ref = audio->ref();
    // The audio entity belongs to the persistent manager and would survive the load, so only this
    // earlier request can remove it.
    audio->destroy();
    world.loadSceneNow(1);
    app.frame(1.f / 60.f);
    EXPECT_FALSE(ref);
}

TEST_F(Scenes, AnUnknownSceneIsReportedAndChangesNothing) {
    LogCapture log;
    EntityRef menu = world.find("menu")->ref();
    // Only scenes 0 and 1 are registered; the load is dropped with a log message that contains the
    // index, and the current scene stays.
    world.loadScene(7);
    app.frame(1.f / 60.f);
    EXPECT_TRUE(log.contains("7"));
    EXPECT_EQ(world.activeSceneIndex(), 0);
    EXPECT_TRUE(menu);
}

}  // namespace
}  // namespace engine
