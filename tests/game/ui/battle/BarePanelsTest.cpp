// Panels whose template lacks their parts: each says so in the log and does what it still can.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/ui/battle/battlePauseUI.h"
#include "game/ui/battle/gameOverPanel.h"
#include "game/ui/battle/rewardPanel.h"
#include "game/ui/battle/treasureBoxPanel.h"
#include "tests/game/ui/battle/PanelFixture.h"

namespace game::testing {
namespace {

class BarePanelsTest : public PanelTest {
protected:
    // Puts the panel on a new entity without children, so the parts it looks up are not there. The
    // complaint is logged while the component is being added, which is why each test starts its
    // log capture before calling this.
    template <typename Panel>
    Panel& bare() {
        engine::Entity* e = app->world().createEntity("bare");
        return e->addComponent<Panel>();
    }
};

TEST_F(BarePanelsTest, TheChoiceStillTakesItsPick) {
    engine::LogCapture log;
    auto& choice = bare<rewardPanel>();
    EXPECT_TRUE(log.contains("rewardPanel: 模板缺少 Background/Ability1"));
    gm->levelUp(40.f);  // the real panel shows the offer; this one is handed it too
    choice.updateLay(AbilityManager::Instance().listData);
    choice.ShowReset();
    // Taking the first choice must set time running again even though no button or picture exists
    // for it.
    choice.rankUp1();
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_EQ(choice.residueNum, 1);
}

TEST_F(BarePanelsTest, TheBoxStillPaysAndResumes) {
    engine::LogCapture log;
    auto& box = bare<treasureBoxPanel>();
    EXPECT_TRUE(log.contains("treasureBoxPanel: 模板缺少"));
    const int gold = gm->oneGameGoldNum;
    // The three calls follow the box's normal course: updateList stops time, showDetail pays,
    // closeLay lets time run on.
    box.updateList();
    EXPECT_EQ(timeScale(), 0.f);
    box.showDetail();
    // The payment is measured as a difference, since the battle may already hold some gold.
    EXPECT_GE(gm->oneGameGoldNum - gold, 35);
    box.closeLay();
    EXPECT_EQ(timeScale(), 1.f);
}

TEST_F(BarePanelsTest, ThePausePanelStillPausesResumesAndLeaves) {
    engine::LogCapture log;
    auto& pause = bare<battlePauseUI>();
    EXPECT_TRUE(log.contains("battlePauseUI: 模板缺少"));
    pause.showDetail();
    EXPECT_EQ(timeScale(), 0.f);
    // This one only closes the pause and resumes; logoutBattleCab below ends the battle.
    pause.logoutLayCab();
    EXPECT_EQ(timeScale(), 1.f);
    pause.logoutBattleCab();
    EXPECT_TRUE(gm->isGameOver);
}

TEST_F(BarePanelsTest, TheEndPanelStillSendsItsReportOnceAndLeaves) {
    engine::LogCapture log;
    auto& end = bare<gameOverPanel>();
    EXPECT_TRUE(log.contains("gameOverPanel: 模板缺少页面或按钮"));
    end.showDetail();
    // Shown twice and then turned to the next page, the panel must still have logged a single
    // report.
    end.showDetail();
    end.nexCab();
    EXPECT_EQ(count(log, "SendEndData 00000000000"), 1);
    end.ReStart();
    frames(1);
    EXPECT_TRUE(StatisticsManager::Instance().wispDic.empty());
}

}  // namespace
}  // namespace game::testing
