/*
 * Logs players in and issues their sessions. Each kind of login here is reduced to a credential
 * hash, which loginWith turns into an account and issueSession into a token. login works in the
 * transaction its Call brings, while accountLogin receives an OpenCall and must begin and commit
 * its own.
 */
#include "game/net/ApiRoutes.h"
#include "server/auth/Crypto.h"
#include "server/economy/Accounts.h"
#include "server/routes/Handlers.h"

namespace server {
namespace {

namespace key = game::api::key;
namespace err = game::api::err;

// The publisher's device id is the device's only credential: short ones are guessable.
constexpr size_t kMinOpenIdLength = 16;
constexpr size_t kMaxOpenIdLength = 256;
// The development account of builds without a publisher SDK.
constexpr std::string_view kDevCredential = "dev";

// Hashed without the "device:" prefix that login puts before an open_id, so the two kinds of
// credential never hash the same text.
std::optional<std::string> devCredential(Call& call) {
    if (!call.options.devLogin) return std::nullopt;
    return sha256Hex(kDevCredential);
}

}  // namespace

nlohmann::json issueSession(Call& call, int64_t uid) {
    const std::string token = randomHex(32);
    // Only the token's hash is stored; the token itself leaves in the reply and cannot be read
    // back later.
    call.tx.putSession(uid, sha256Hex(token), call.now + call.options.sessionSeconds);
    auto account = call.tx.account(uid);
    // The uid goes out as a string, and the video count is zero unless it was stored today.
    return {
        {key::uid, std::to_string(uid)},
        {key::token, token},
        {key::nickname, account->nickname},
        {key::money, account->gold},
        {key::headImageId, account->headImageId},
        {key::isSetNickname, account->isSetNickname},
        {key::getMoneyNum, account->adGoldDay == call.economy.dayOf(call.now) ? account->adGoldCount : 0}};
}

namespace {

Outcome loginWith(Call& call, const std::string& credentialHash) {
    return issueSession(call, findOrOpenAccount(call.tx, call.economy, credentialHash, call.now));
}

}  // namespace

Outcome health(Call& call) {
    // Called before the reply is built, so an exception from the storage keeps "ok" from being
    // sent.
    call.tx.probe();
    return nlohmann::json{{key::status, "ok"}};
}

Outcome login(Call& call) {
    if (auto openId = call.fields.text(key::openId)) {
        if (!call.fields.text(key::token)) return refuse(err::malformed, "field \"token\" is missing", 400);
        // Both limits are allowed: 16 and 256 characters pass, 15 and 257 do not.
        if (openId->size() < kMinOpenIdLength || openId->size() > kMaxOpenIdLength) {
            return refuse(err::loginRefused, "open_id has the wrong length");
        }
        return loginWith(call, sha256Hex("device:" + *openId));
    }
    if (call.fields.text(key::state) && call.fields.text(key::uid)) {
        auto credential = devCredential(call);
        if (!credential) return refuse(err::loginRefused, "development login is off");
        return loginWith(call, *credential);
    }
    return refuse(err::malformed, "login needs open_id and token", 400);
}

Outcome accountLogin(OpenCall& c) {
    // Handed over before a transaction is begun here, so phoneLogin gets the bare OpenCall.
    if (c.fields.text(key::phone)) return phoneLogin(c);
    // The form without credentials reaches only the development account.
    if (!c.fields.text(key::state)) return refuse(err::accountLoginState, "state is missing");
    if (!c.fields.text(key::uid)) return refuse(err::accountLoginUid, "uid is missing");
    auto tx = c.storage.begin(Intent::Write);
    // The uid is 0 because no account is known yet; issueSession is given the real one.
    Call call{c.fields, *tx, c.economy, c.options, c.now, 0};
    auto credential = devCredential(call);
    if (!credential) return refuse(err::loginRefused, "development login is off");
    auto reply = loginWith(call, *credential);
    // The session must be committed before its token is returned, or the client could hold a token
    // the storage does not know. reply.value() needs no check, since loginWith has no refusal.
    tx->commit();
    return nlohmann::json{{key::uid, reply.value()[key::uid]}, {key::token, reply.value()[key::token]}};
}

}  // namespace server
