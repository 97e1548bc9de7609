#pragma once

#include <cstddef>
#include <string_view>

// The game server's interface as both sides speak it: route paths (after the base address) and the
// form fields and reply keys. The client and the server include this one header.
namespace game::api {

namespace route {
inline constexpr std::string_view health = "/health";
inline constexpr std::string_view login = "/openapi/auth/login/qelvo/GameLogin";
inline constexpr std::string_view accountLogin = "/openapi/auth/login/tamrin/GameLogin";
// Phone accounts beside the account login: a code to prove the number, then register or reset.
inline constexpr std::string_view accountSendCode = "/openapi/auth/account/sendCode";
inline constexpr std::string_view accountRegister = "/openapi/auth/account/register";
inline constexpr std::string_view accountResetPassword = "/openapi/auth/account/resetPassword";
inline constexpr std::string_view role = "/openapi/player/role";
inline constexpr std::string_view buyRole = "/openapi/player/buyRole";
inline constexpr std::string_view headImage = "/openapi/player/headImage";
inline constexpr std::string_view buyHeadImage = "/openapi/player/buyHeadImage";
inline constexpr std::string_view useHeadImage = "/openapi/player/useHeadImage";
inline constexpr std::string_view map = "/openapi/player/map";
inline constexpr std::string_view achievement = "/openapi/player/achievement";
inline constexpr std::string_view collection = "/openapi/player/collection";
inline constexpr std::string_view talent = "/openapi/player/talent";
inline constexpr std::string_view buyTalent = "/openapi/player/buyTalent";
inline constexpr std::string_view resetTalent = "/openapi/player/resetTalent";
inline constexpr std::string_view setNickname = "/openapi/player/setNickname";
inline constexpr std::string_view advertisement = "/openapi/player/advertisement";
inline constexpr std::string_view moneyRankingList = "/openapi/ranking/moneyRankingList";
inline constexpr std::string_view mailList = "/openapi/mail/mailList";
inline constexpr std::string_view getReward = "/openapi/mail/getReward";
inline constexpr std::string_view getAllReward = "/openapi/mail/getAllReward";
inline constexpr std::string_view delAllMail = "/openapi/mail/delAllMail";
inline constexpr std::string_view startBattle = "/openapi/battle/startBattle";
inline constexpr std::string_view endBattle = "/openapi/battle/endBattle";
// GET routes that name the player carry it as this query.
inline constexpr std::string_view uidQuery = "?uid=";
}  // namespace route

namespace key {
// Envelope.
inline constexpr std::string_view code = "code";
inline constexpr std::string_view msg = "msg";
inline constexpr std::string_view data = "data";
inline constexpr std::string_view errCode = "errCode";
// Login forms.
inline constexpr std::string_view openId = "open_id";
inline constexpr std::string_view token = "token";
inline constexpr std::string_view state = "state";
inline constexpr std::string_view uid = "uid";
// Phone-account forms (the account login sends "phone" and "password").
inline constexpr std::string_view phone = "phone";
inline constexpr std::string_view password = "password";
inline constexpr std::string_view verifyCode = "code";
// Request fields.
inline constexpr std::string_view roleId = "roleId";
inline constexpr std::string_view headImageId = "headImageId";
inline constexpr std::string_view talentId = "talentId";
inline constexpr std::string_view nickname = "nickname";
inline constexpr std::string_view adId = "adId";
inline constexpr std::string_view mailId = "mailId";
// Battle report fields, in the order the client sends them.
inline constexpr std::string_view mapId = "mapId";
inline constexpr std::string_view heroId = "heroId";
inline constexpr std::string_view heroLv = "heroLv";
inline constexpr std::string_view liveTime = "liveTime";
inline constexpr std::string_view money = "money";
inline constexpr std::string_view killNum = "killNum";
inline constexpr std::string_view partnerList = "partnerList";
inline constexpr std::string_view skillSum = "skillSum";
inline constexpr std::string_view wispDic = "wispDic";
inline constexpr std::string_view passDic = "passDic";
inline constexpr std::string_view propDic = "propDic";
inline constexpr std::string_view canDesDic = "canDesDic";
inline constexpr std::string_view enemyDic = "enemyDic";
inline constexpr std::string_view isKillBoss = "isKillBoss";
// The battle a report ends, as the start reply named it; last, and absent when the start gave none.
inline constexpr std::string_view battleId = "battleId";
// Reply members.
inline constexpr std::string_view isSetNickname = "isSetNickname";
inline constexpr std::string_view getMoneyNum = "getMoneyNum";
inline constexpr std::string_view roleList = "roleList";
inline constexpr std::string_view roleData = "roleData";
inline constexpr std::string_view headImageList = "headImageList";
inline constexpr std::string_view mapIds = "mapIds";
inline constexpr std::string_view achievementIds = "achievementIds";
inline constexpr std::string_view abilityIds = "abilityIds";
inline constexpr std::string_view passiveIds = "passiveIds";
inline constexpr std::string_view propIds = "propIds";
inline constexpr std::string_view talentList = "talentList";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view moneyRankingList = "moneyRankingList";
inline constexpr std::string_view mailList = "mailList";
inline constexpr std::string_view reward = "reward";
inline constexpr std::string_view status = "status";
// Members of the records inside replies.
inline constexpr std::string_view id = "id";
inline constexpr std::string_view isOpen = "isOpen";
inline constexpr std::string_view isBuy = "isBuy";
inline constexpr std::string_view price = "price";
inline constexpr std::string_view isGet = "isGet";
inline constexpr std::string_view isUse = "isUse";
inline constexpr std::string_view userId = "userId";
inline constexpr std::string_view title = "title";
inline constexpr std::string_view content = "content";
inline constexpr std::string_view createAt = "createAt";
inline constexpr std::string_view expireTime = "expireTime";
inline constexpr std::string_view rewards = "rewards";
inline constexpr std::string_view type = "type";
inline constexpr std::string_view subType = "subType";
inline constexpr std::string_view num = "num";
inline constexpr std::string_view lv = "lv";
}  // namespace key

// What both sides check of a phone account's form before it counts.
namespace rule {
inline constexpr size_t phoneDigits = 11;
inline constexpr size_t passwordMinBytes = 8;
inline constexpr size_t passwordMaxBytes = 64;
}  // namespace rule

// errCodes the client knows texts for, and the server's own from the free range.
namespace err {
inline constexpr int uidEmpty = 2001;
inline constexpr int uidUnknown = 2002;
inline constexpr int headImageEmpty = 2003;
inline constexpr int headImageUnknown = 2004;
inline constexpr int headImageOwned = 2005;
inline constexpr int headImageNotOwned = 2006;
inline constexpr int talentAtTop = 2008;
inline constexpr int malformed = 2009;     // missing or non-numeric field, bad JSON, oversized body
inline constexpr int unauthorized = 2010;  // no live token for the uid named
inline constexpr int loginRefused = 2011;
inline constexpr int unknownId = 2012;   // hero, talent, mail, map or video purpose
inline constexpr int notForSale = 2013;  // hero not open or already owned
inline constexpr int nicknameInvalid = 2014;
inline constexpr int adRefused = 2015;  // daily limit or cool-down
inline constexpr int noOpenBattle = 2016;
inline constexpr int implausibleReport = 2017;
inline constexpr int nicknameForbidden = 2018;
inline constexpr int battleAlreadyEnded = 2019;  // a second report of one battle
inline constexpr int notEnoughGold = 3001;
// Phone accounts.
inline constexpr int phoneInvalid = 2020;     // not eleven digits
inline constexpr int phoneTaken = 2021;       // registering a number that has an account
inline constexpr int wrongPassword = 2022;    // or no account for the number: the reply does not tell
inline constexpr int codeInvalid = 2023;      // wrong, expired, used, or never issued
inline constexpr int tooManyAttempts = 2024;  // locked out for a while, by account or by address
inline constexpr int passwordInvalid = 2025;  // length out of range
// The account-login route's own codes (the client compares them as text).
inline constexpr int accountLoginState = 1001;
inline constexpr int accountLoginUid = 1002;
}  // namespace err

}  // namespace game::api
