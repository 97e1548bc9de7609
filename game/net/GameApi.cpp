/*
 * Turns game actions into HTTP requests and server replies into typed records. A GET call puts the
 * stored uid in the query and a POST call puts it in the form; moneyRankingList is the exception
 * and sends none. NetworkFunc sends the request and hands the reply's data to the callback built
 * by reading, which fills the record and calls done. A transport failure takes the other path and
 * calls lost. The uid is read from the settings when a request is built, so it must be stored
 * before a call can name the player.
 */
#include "game/net/GameApi.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/net/ApiRoutes.h"
#include "game/net/HttpHelp.h"
#include "game/net/NetworkFunc.h"
#include "game/net/RequestHost.h"

namespace game {
namespace {

namespace route = api::route;
namespace key = api::key;

std::string storedUid() {
    return engine::SettingsStore::shared().getString(key::uid);
}
std::string readUrl(std::string_view path) {
    return RequestHost::urlOf(path) + std::string(route::uidQuery) + storedUid();
}

HttpForm uidForm() {
    HttpForm form;
    form.AddField(std::string(key::uid), storedUid());
    return form;
}
// The number is taken as long long and AddField writes it as decimal text, so an id of 12 is sent
// as "12".
HttpForm uidFormWith(std::string_view name, long long value) {
    HttpForm form = uidForm();
    form.AddField(std::string(name), value);
    return form;
}

template <typename Reply>
NetworkFunc::Finish reading(std::string_view path, GameApi::Done<Reply> done) {
    // The lambda keeps the view of path, not a copy, so the text behind it must stay alive until
    // the reply arrives.
    return [path, done = std::move(done)](bool success, const nlohmann::json* data) {
        Reply reply{};
        // A reply marked successful whose data does not fit the record is turned into a failure
        // here. done still gets the raw data in that case.
        if (success && data != nullptr && !readReply(*data, reply)) {
            engine::Log::error("回复格式错误 {}", path);
            success = false;
            // Drops whatever was filled in before the mismatch, so done sees plain defaults with
            // every failure.
            reply = Reply{};
        }
        if (done) done(success, reply, data);
    };
}

template <typename Reply>
void get(std::string_view path, GameApi::Done<Reply> done, GameApi::Lost lost = {}) {
    NetworkFunc::GameGet(readUrl(path), reading(path, std::move(done)), std::move(lost));
}

template <typename Reply>
void post(std::string_view path, const HttpForm& form, GameApi::Done<Reply> done, GameApi::Lost lost = {}) {
    NetworkFunc::GamePost(RequestHost::urlOf(path), form, reading(path, std::move(done)), std::move(lost));
}

}  // namespace

HttpForm noSdkLoginForm() {
    HttpForm form;
    form.AddField(std::string(key::state), std::string(key::state));
    form.AddField(std::string(key::uid), std::string(key::uid));
    return form;
}

// The uid is a parameter, so building the form does not depend on the settings store; endBattle
// passes in the stored one.
HttpForm BattleReport::toForm(const std::string& uid) const {
    HttpForm form;
    form.AddField(std::string(key::uid), uid);
    form.AddField(std::string(key::mapId), mapId);
    form.AddField(std::string(key::heroId), heroId);
    form.AddField(std::string(key::heroLv), heroLv);
    form.AddField(std::string(key::liveTime), liveTime);
    form.AddField(std::string(key::money), money);
    form.AddField(std::string(key::killNum), killNum);
    // A list of 3 and 5 is sent as the text [3,5], an empty list as [].
    form.AddField(std::string(key::partnerList), nlohmann::json(partnerList).dump());
    form.AddField(std::string(key::skillSum), skillSum);
    form.AddField(std::string(key::wispDic), wispDic.dump());
    form.AddField(std::string(key::passDic), passDic.dump());
    form.AddField(std::string(key::propDic), propDic.dump());
    // The report has no members for this field and the next, so both go out as empty JSON objects.
    form.AddField(std::string(key::canDesDic), "{}");
    form.AddField(std::string(key::enemyDic), "{}");
    form.AddField(std::string(key::isKillBoss), isKillBoss ? "1" : "0");
    // The field is left out rather than sent as "0": a report without an id has 15 fields, one
    // with an id has 16.
    if (battleId != 0) form.AddField(std::string(key::battleId), battleId);
    return form;
}

namespace GameApi {

void role(Done<RoleListReply> done, Lost lost) {
    get(route::role, std::move(done), std::move(lost));
}
void buyRole(int roleId, Done<BuyRoleReply> done, Lost lost) {
    post(route::buyRole, uidFormWith(key::roleId, roleId), std::move(done), std::move(lost));
}
void headImage(Done<HeadImageListReply> done, Lost lost) {
    get(route::headImage, std::move(done), std::move(lost));
}
void buyHeadImage(int id, Done<NoReply> done, Lost lost) {
    post(route::buyHeadImage, uidFormWith(key::headImageId, id), std::move(done), std::move(lost));
}
void useHeadImage(int id, Done<NoReply> done, Lost lost) {
    post(route::useHeadImage, uidFormWith(key::headImageId, id), std::move(done), std::move(lost));
}
void map(Done<MapReply> done, Lost lost) {
    get(route::map, std::move(done), std::move(lost));
}
void achievement(Done<AchievementReply> done, Lost lost) {
    get(route::achievement, std::move(done), std::move(lost));
}
void collection(Done<CollectionReply> done, Lost lost) {
    get(route::collection, std::move(done), std::move(lost));
}
void talent(Done<TalentListReply> done, Lost lost) {
    get(route::talent, std::move(done), std::move(lost));
}
void buyTalent(int id, Done<BuyTalentReply> done, Lost lost) {
    post(route::buyTalent, uidFormWith(key::talentId, id), std::move(done), std::move(lost));
}
void resetTalent(Done<MoneyReply> done, Lost lost) {
    post(route::resetTalent, uidForm(), std::move(done), std::move(lost));
}
void setNickname(const std::string& nickname, Done<NicknameReply> done, Lost lost) {
    // uidFormWith takes only numbers, so a text field is added by hand. It goes in unescaped,
    // because encodeForm does the escaping later.
    HttpForm form = uidForm();
    form.AddField(std::string(key::nickname), nickname);
    post(route::setNickname, form, std::move(done), std::move(lost));
}
// Takes no lost callback: when the transport fails, the error is logged and done is not called.
void advertisement(int adId, Done<AdvertisementReply> done) {
    post(route::advertisement, uidFormWith(key::adId, adId), std::move(done));
}
void moneyRankingList(Done<RankingReply> done, Lost lost) {
    // Does not use the get helper, because that would add the uid to the URL. The request still
    // carries the login token through GameGet.
    NetworkFunc::GameGet(RequestHost::urlOf(route::moneyRankingList),
                         reading(route::moneyRankingList, std::move(done)), std::move(lost));
}
void mailList(Done<MailListReply> done, Lost lost) {
    get(route::mailList, std::move(done), std::move(lost));
}
void getReward(const std::string& mailId, Done<RewardReply> done, Lost lost) {
    HttpForm form = uidForm();
    form.AddField(std::string(key::mailId), mailId);
    post(route::getReward, form, std::move(done), std::move(lost));
}
void getAllReward(Done<RewardReply> done, Lost lost) {
    post(route::getAllReward, uidForm(), std::move(done), std::move(lost));
}
void delAllMail(Done<RewardReply> done, Lost lost) {
    post(route::delAllMail, uidForm(), std::move(done), std::move(lost));
}
void startBattle(Done<StartBattleReply> done, Lost lost) {
    post(route::startBattle, uidForm(), std::move(done), std::move(lost));
}
void endBattle(const BattleReport& report, Done<MoneyReply> done) {
    // The caller must have copied the battle id from the start reply into the report, or the form
    // goes out without it. As there is no lost callback, code waiting for done hears nothing after
    // a transport failure.
    post(route::endBattle, report.toForm(storedUid()), std::move(done));
}

}  // namespace GameApi
}  // namespace game
