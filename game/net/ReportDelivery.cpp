/*
 * Saves a battle report before posting it and deletes it once the server has settled it. send
 * stores and posts a new report, resendPending posts the kept ones, and both go through post,
 * whose completion removes the report and calls the caller back. Each of them opens the store from
 * its file again, so the report's number is what ties a reply to its entry.
 */
#include "game/net/ReportDelivery.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/net/ApiRoutes.h"
#include "game/net/HttpHelp.h"
#include "game/net/PendingReports.h"
#include "game/net/ReplyOutcome.h"
#include "game/net/RequestHost.h"

namespace game {
namespace {

namespace key = api::key;

void post(int64_t pendingId, const HttpForm& form, GameApi::Done<MoneyReply> done) {
    const std::string url = RequestHost::urlOf(api::route::endBattle);
    HttpHelp::HttpPost_Game(
        url, form, [pendingId, done = std::move(done)](const engine::HttpResult& request) {
            ReplyOutcome outcome = readOutcome(request);
            using Kind = ReplyOutcome::Kind;
            // An unauthorized refusal counts as no answer, since it concerns the login and not the
            // battle.
            const bool answered = outcome.kind == Kind::Done || (outcome.kind == Kind::Refused &&
                                                                 outcome.errCode != api::err::unauthorized);
            if (!answered) {
                const std::string why = request.error.empty() ? "reply unreadable" : request.error;
                if (pendingId != 0) {
                    engine::Log::error("战斗结果未送达, 已保存, 下次登录后重发: {}", why);
                } else {
                    engine::Log::error("战斗结果未送达, 也未能保存: {}", why);
                }
                return;
            }
            // Taken out before the reply's data is checked: a Done with malformed data was still
            // carried out and must not be posted again.
            if (pendingId != 0) PendingReportStore::shared().remove(pendingId);
            MoneyReply reply;
            bool success = outcome.kind == Kind::Done;
            if (!success) {
                engine::Log::error("战斗结果被服务器拒绝, 不再重发 errCode == {}", outcome.errCode);
            } else if (!readReply(outcome.data, reply)) {
                engine::Log::error("回复格式错误 {}", api::route::endBattle);
                success = false;
                reply = MoneyReply{};
            }
            // The data pointer refers to a local, so it is valid only during the call.
            if (done) done(success, reply, &outcome.data);
        });
}

std::string storedUid() {
    return engine::SettingsStore::shared().getString(key::uid);
}

}  // namespace

namespace ReportDelivery {

void send(const BattleReport& report, GameApi::Done<MoneyReply> done) {
    const std::string uid = storedUid();
    HttpForm form = report.toForm(uid);
    // Kept first: a quit or a crash while the request is out must not lose it either.
    const int64_t pendingId = PendingReportStore::shared().add(uid, form);
    // Posted even when add returned 0; the report then exists only in this request.
    post(pendingId, form, std::move(done));
}

void resendPending(GameApi::Done<MoneyReply> done) {
    const std::string uid = storedUid();
    // Reports of another account wait for that account's login.
    const PendingReportStore store = PendingReportStore::shared();
    // The loop walks its own loaded list, so removals by arriving replies, made through other
    // store objects, cannot disturb it.
    for (const PendingReport& report : store.reports()) {
        if (report.uid != uid) continue;
        engine::Log::info("重发未送达的战斗结果 {}", report.id);
        post(report.id, report.form, done);
    }
}

}  // namespace ReportDelivery
}  // namespace game
