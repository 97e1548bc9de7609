/*
 * Opens each kind of tip dialog through UICommonFunc, clicks one of its parts by node path and
 * checks one frame later that the dialog is gone and which callbacks ran. The fixture's helpers
 * look the dialog up afresh under uiRoot on every call, so they are usable only while one is open.
 * An EntityRef taken before the click is what tells afterwards whether the entity still lives.
 */
#include "game/frame/TipsUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/UICommonFunc.h"
#include "tests/game/frame/FrameFixture.h"

namespace game {
namespace {

class TipsUITest : public testing::FrameTest {
protected:
    // The newest screen is the last child of the root. press() and shownText() dereference the
    // result, so a dialog must be open when they run.
    engine::Entity* dialog() {
        return uiRoot->childCount() > 0 ? uiRoot->child(uiRoot->childCount() - 1) : nullptr;
    }
    void press(const char* path) { dialog()->find(path)->getComponent<engine::Button>()->click(); }
    std::string shownText() { return dialog()->find("bg/content")->getComponent<engine::Text>()->text; }
};

struct PressCase {
    const char* dialogName;
    const char* button;
    int expectConfirm;
    int expectCancel;
};

TEST_F(TipsUITest, EachButtonClosesTheDialogAndCallsOnlyItsOwnCallback) {
    const PressCase cases[] = {
        {"TipsUI_Confirm", "bg/confirm", 1, 0}, {"TipsUI_Confirm", "mask", 0, 0},
        {"TipsUI_Select", "bg/confirm", 1, 0},  {"TipsUI_Select", "bg/cancel", 0, 1},
        {"TipsUI_Select", "mask", 0, 0},        {"TipsUI_Text", "mask", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialogName) + " " + c.button);
        int confirmed = 0;
        int cancelled = 0;
        std::string name = c.dialogName;
        // The callbacks capture this round's counters by reference, so the dialog has to be closed
        // before the round ends.
        if (name == "TipsUI_Confirm") UICommonFunc::Tips_Confirm("内容", [&] { ++confirmed; });
        if (name == "TipsUI_Select")
            UICommonFunc::Tips_Select(
                "内容", [&] { ++confirmed; }, [&] { ++cancelled; });
        if (name == "TipsUI_Text") UICommonFunc::Tips_Text("内容");
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(shownText(), "内容");
        engine::EntityRef ref = dialog()->ref();
        press(c.button);
        frames(1);
        EXPECT_FALSE(ref.alive());
        EXPECT_EQ(confirmed, c.expectConfirm);
        EXPECT_EQ(cancelled, c.expectCancel);
    }
}

TEST_F(TipsUITest, AMissingCallbackIsSkipped) {
    UICommonFunc::Tips_Select("内容", nullptr, nullptr);
    engine::EntityRef ref = dialog()->ref();
    press("bg/cancel");
    frames(1);
    EXPECT_FALSE(ref.alive());
}

}  // namespace
}  // namespace game
