/*
 * Checks that UI components built from JSON templates end up with the values the template spells
 * out, and that an unrecognised enum word leaves the default in place. Both tests send a literal
 * through one helper that parses it, builds the entity tree and hands it to the fixture's world,
 * then read the components back. No frame is run, so layout and drawing play no part in the
 * results.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ListLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class UiComponentsTest : public testing::UiTest {
protected:
    // A parse error fails the test with the parser's own message and gives null, so callers assert
    // on the result before they dereference it.
    Entity* build(const char* json) {
        auto parsed = parseTemplate(json, "test");
        EXPECT_TRUE(parsed.def.has_value()) << parsed.error;
        return parsed.def ? world().adopt(buildEntity(*parsed.def)) : nullptr;
    }
};

TEST_F(UiComponentsTest, TemplatesSetEveryPartByName) {
    Entity* e = build(R"({"name": "hud", "components": [{"type": "Canvas", "sortingOrder": 4}], "children": [
        {"name": "bar", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [-20, 40]},
            {"type": "Image", "sprite": "Sprite2D/UI/bar_exp", "imageType": "Filled", "fillMethod": "Radial360",
             "fillOrigin": 2, "fillClockwise": false, "fillAmount": 0.5, "grey": true, "color": [1, 0, 0],
             "alpha": 0.5, "raycastTarget": false}]},
        {"name": "label", "components": [{"type": "Text", "text": "等级", "fontSize": 30, "alignment": "Left",
             "verticalAlignment": "Bottom", "wrap": false, "shadow": true}]},
        {"name": "list", "components": [{"type": "ScrollRect", "horizontal": true, "vertical": false,
             "content": "items"}, {"type": "ListLayout", "direction": "Grid", "columns": 3, "cellSize": [90, 90]}]},
        {"name": "name", "components": [{"type": "InputField", "characterLimit": 8, "contentType": "Password"}]},
        {"name": "myJoystick", "components": [{"type": "Joystick", "radius": 150, "areaMax": [0.5, 1],
             "keyboard": true, "gamepadStick": 0}]}
    ]})");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getComponent<Canvas>()->sortingOrder, 4);
    auto* t = e->find("bar")->getComponent<RectTransform>();
    // The anchors span the parent's width, so -20 means 20 units narrower than the parent; the
    // sign has to survive parsing.
    EXPECT_EQ(t->size, (Vec2{-20.f, 40.f}));
    auto* image = e->find("bar")->getComponent<Image>();
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, Image::FillMethod::Radial360);
    EXPECT_EQ(image->fillOrigin, 2);
    EXPECT_FALSE(image->fillClockwise);
    EXPECT_TRUE(image->grey);
    EXPECT_FALSE(image->raycastTarget);
    auto* text = e->find("label")->getComponent<Text>();
    EXPECT_EQ(text->alignment, TextAlign::Left);
    EXPECT_EQ(text->verticalAlignment, Text::Vertical::Bottom);
    EXPECT_FALSE(text->wrap);
    // The content is kept as a name. No child called "items" exists here, so only the stored
    // string is compared.
    EXPECT_EQ(e->find("list")->getComponent<ScrollRect>()->content, "items");
    EXPECT_EQ(e->find("list")->getComponent<ListLayout>()->direction, ListLayout::Direction::Grid);
    EXPECT_EQ(e->find("name")->getComponent<InputField>()->contentType, InputField::ContentType::Password);
    // Looked up by the entity's name through the class itself, not through e.
    EXPECT_EQ(Joystick::find("myJoystick")->areaMax, (Vec2{0.5f, 1.f}));
    EXPECT_TRUE(Joystick::find("myJoystick")->keyboard);
}

TEST_F(UiComponentsTest, AnUnknownSpellingIsLoggedWithTheChoicesAndKeepsTheDefault) {
    // Must exist before the build, because the message is logged during it.
    LogCapture log;
    Entity* e = build(R"({"name": "x", "components": [{"type": "Image", "imageType": "Tiled"}]})");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getComponent<Image>()->type, Image::Type::Simple);
    EXPECT_TRUE(log.contains("Tiled (可用 Simple, Sliced, Filled)")) << log.joined();
}

}  // namespace
}  // namespace engine
