/*
 * Checks the lookup between layer names and their integer ids in both directions, and the bit
 * masks built from those ids.
 */
#include "engine/core/Layers.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Layers, NamesGetStableIdsAndMasks) {
    EXPECT_EQ(Layers::find("Default"), 0);
    EXPECT_EQ(Layers::find("UI"), 5);
    EXPECT_EQ(Layers::find("Unknown"), -1);
    // find() answers -1 for a name it doesn't know, whereas id() assigns one, here 8 or above.
    int hero = Layers::id("Hero");
    EXPECT_GE(hero, 8);
    EXPECT_EQ(Layers::id("Hero"), hero);
    EXPECT_EQ(Layers::find("Hero"), hero);
    EXPECT_EQ(Layers::name(hero), "Hero");
    EXPECT_EQ(Layers::mask("Hero"), 1u << hero);
    EXPECT_EQ(Layers::name(-1), "");
    EXPECT_EQ(Layers::name(Layers::kCount), "");
}

TEST(Layers, TheEmptyNameIsNoLayer) {
    EXPECT_EQ(Layers::find(""), -1);
    EXPECT_EQ(Layers::id(""), -1);
    EXPECT_EQ(Layers::mask(""), 0u);
}

}  // namespace
}  // namespace engine
