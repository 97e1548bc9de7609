#pragma once

#include <string_view>

namespace game {

// Reply keys and settings names the account screens share, and two content texts.
struct ConstStr {
    static constexpr std::string_view uidStr = "uid";
    static constexpr std::string_view tokenStr = "token";
    static constexpr std::string_view moneyStr = "money";
    static constexpr std::string_view nicknameStr = "nickname";
    static constexpr std::string_view headImageIdStr = "headImageId";
    static constexpr std::string_view getMoneyNumStr = "getMoneyNum";
    static constexpr std::string_view headImageListStr = "headImageList";
    static constexpr std::string_view moneyRankingListStr = "moneyRankingList";
    static constexpr std::string_view roleIds = "roleIds";
    static constexpr std::string_view mapIds = "mapIds";
    static constexpr std::string_view achievementIds = "achievementIds";
    static constexpr std::string_view mailListStr = "mailList";
    static constexpr std::string_view rewardStr = "reward";
    static constexpr std::string_view MainAudio = "main";
    // What the player reads when the device has no network.
    static constexpr const char* noNetworkTips = "没有网络链接";
    // The age-appropriateness notice of the main menu.
    static constexpr std::string_view limitAgeTips =
        "本游戏是一款以无尽荒原为舞台的动作生存类休闲游戏，适用于年满12周岁及以上的用户。故事讲述远古封印松动"
        "、魔物潮水般涌出大地，各地的勇者挺身而出，在荒原上坚守到黎明，并一路寻回失散的伙伴、击败各地的魔物首"
        "领，让家园重获安宁。游戏中没有与陌生人进行文字或语音聊天的功能。游戏设有实名认证系统，未实名用户无法"
        "进入游戏；游戏不向未成年人提供任何付费内容。根据国家相关规定，未成年人仅可在周五、周六、周日和法定节"
        "假日的20时至21时进入游戏。本游戏以勇气、坚持与伙伴之间的互助为主题，旨在让玩家在轻松简单的操作中体验"
        "挑战与成长的乐趣，请家长和玩家合理安排游戏时间，享受健康的生活。";
};

}  // namespace game
