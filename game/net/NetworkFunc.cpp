/*
 * Sits between HttpHelp and the callers that want parsed replies. Get, Post, GameGet and GamePost
 * start a request whose result goes to replyHandler: without a usable envelope it calls lost,
 * otherwise it runs ParserRecv and calls finish. So finish with false means that a reply arrived
 * but did not count as success, while lost means that no reply could be read. WebRequestText and
 * WebRequestData skip the envelope and deliver the raw body.
 */
#include "game/net/NetworkFunc.h"

#include "engine/core/Log.h"
#include "engine/net/UrlPolicy.h"
#include "game/net/ApiRoutes.h"
#include "game/net/HttpHelp.h"
#include "game/net/ReplyOutcome.h"

namespace game {
namespace {

// Why a finished request brought no reply envelope; empty when it did.
std::string noEnvelope(const engine::HttpResult& request) {
    // The error is checked first because the body can be empty at the same time, as when no client
    // is running, and the error text is then the more useful reason.
    if (!request.error.empty()) return "request.error " + request.error;
    if (request.body.empty()) return "request downloadHandler is empty";
    if (!isEnvelope(request.body))
        return "reply is no envelope (" + std::to_string(request.body.size()) + " bytes)";
    return {};
}

// logFailedBody is true only for Post; the other three request methods keep the body of a failed
// reply out of the log.
HttpHelp::CallBack replyHandler(NetworkFunc::Finish finish, bool logFailedBody, NetworkFunc::Lost lost) {
    return [finish = std::move(finish), logFailedBody,
            lost = std::move(lost)](const engine::HttpResult& request) {
        if (std::string why = noEnvelope(request); !why.empty()) {
            engine::Log::error("{}", why);
            if (lost) lost();
            return;
        }
        std::optional<nlohmann::json> data;
        const bool ok = NetworkFunc::ParserRecv(request.body, data);
        if (logFailedBody && !ok) engine::Log::error("post {}", request.body);
        // The pointer refers to the local data, so finish must copy what it wants to keep. It can
        // be non-null when ok is false, which is how callers get at "errCode".
        if (finish) finish(ok, data ? &*data : nullptr);
    };
}

engine::Task<engine::HttpResult> fetch(std::string path) {
    engine::HttpResult result;
    engine::HttpRequest request;
    request.url = engine::localPathToUrl(path);
    request.allowLocalFile = true;
    // The lambda writes to a local by reference. That holds because fetch stays suspended, with
    // its frame alive, until Run has called back.
    co_await HttpHelp::Run(std::move(request), [&result](const engine::HttpResult& r) { result = r; });
    co_return result;
}

}  // namespace

void NetworkFunc::Get(const std::string& url, Finish finish, Lost lost) {
    HttpHelp::HttpGet(url, replyHandler(std::move(finish), false, std::move(lost)));
}

void NetworkFunc::Post(const std::string& url, const HttpForm& form, Finish finish, Lost lost) {
    HttpHelp::HttpPost(url, form, replyHandler(std::move(finish), true, std::move(lost)));
}

void NetworkFunc::GameGet(const std::string& url, Finish finish, Lost lost) {
    HttpHelp::HttpGet_Game(url, replyHandler(std::move(finish), false, std::move(lost)));
}

void NetworkFunc::GamePost(const std::string& url, const HttpForm& form, Finish finish, Lost lost) {
    HttpHelp::HttpPost_Game(url, form, replyHandler(std::move(finish), false, std::move(lost)));
}

// With "code" 0, a "data" of {"gold":5} gives true, and {"errCode":7} gives false but still fills
// data. A missing "data", or one that is not an object, gives false and leaves data empty,
// whatever the code.
bool NetworkFunc::ParserRecv(std::string_view text, std::optional<nlohmann::json>& data) {
    data.reset();
    // Exceptions are turned off, so malformed text yields a discarded value, which is not an
    // object and fails the next check.
    auto reply = nlohmann::json::parse(text, nullptr, false);
    if (!reply.is_object()) return false;

    bool result = false;
    if (auto code = reply.find(api::key::code); code != reply.end()) {
        // The type is tested first because get throws on a string. A code of "0" or 0.0 therefore
        // counts as failure.
        result = code->is_number_integer() && code->get<long long>() == 0;
        auto msg = reply.find(api::key::msg);
        if (!result && msg != reply.end()) {
            engine::Log::error("msg {}", msg->is_string() ? msg->get<std::string>() : msg->dump());
        }
    }
    auto payload = reply.find(api::key::data);
    if (payload == reply.end() || !payload->is_object()) return false;
    // Filled before the "errCode" check so that the caller receives the object on that failure
    // too. The object is moved out of reply, so payload must not be read afterwards.
    data = std::move(*payload);
    if (auto errCode = data->find(api::key::errCode); errCode != data->end()) {
        engine::Log::error("错误码 解析 {}",
                           errCode->is_string() ? errCode->get<std::string>() : errCode->dump());
        return false;
    }
    return result;
}

std::string NetworkFunc::ParserErrorCode(int errorCode) {
    switch (errorCode) {
        case api::err::uidEmpty:
            return "uid为空";
        case api::err::uidUnknown:
            return "uid错误，未找到该用户";
        case api::err::headImageEmpty:
            return "头像id为空";
        case api::err::headImageUnknown:
            return "头像id错误，未找到该头像";
        case api::err::headImageOwned:
            return "已拥有该头像";
        case api::err::headImageNotOwned:
            return "未拥有该头像";
        case api::err::talentAtTop:
            return "天赋已满级";
        case api::err::nicknameForbidden:
            return "昵称包含敏感词汇，请重新输入";
        case api::err::notEnoughGold:
            return "金币不足";
        case api::err::phoneInvalid:
            return "手机号格式错误，请输入11位数字";
        case api::err::phoneTaken:
            return "该手机号已注册，请直接登录";
        case api::err::wrongPassword:
            return "手机号或密码错误";
        case api::err::codeInvalid:
            return "验证码错误或已过期";
        case api::err::tooManyAttempts:
            return "尝试次数过多，请15分钟后再试";
        case api::err::passwordInvalid:
            return "密码长度需为8到64位";
        default:
            return {};
    }
}

engine::Task<> NetworkFunc::WebRequestText(
    std::string path, std::function<void(bool ok, std::optional<std::string> text)> complete) {
    // fetch receives its own copy of path, which leaves this one intact for the log line below.
    engine::HttpResult result = co_await fetch(path);
    // Only the error text decides: an empty body is a success with empty text here, unlike in
    // noEnvelope.
    if (result.error.empty()) {
        if (complete) complete(true, std::move(result.body));
        co_return;
    }
    engine::Log::error("WebRequestText 失败 {}: {}", path, result.error);
    if (complete) complete(false, std::nullopt);
}

engine::Task<> NetworkFunc::WebRequestData(
    std::string path, std::function<void(bool ok, std::optional<std::vector<uint8_t>> bytes)> complete) {
    engine::HttpResult result = co_await fetch(path);
    if (result.error.empty()) {
        // The copy runs over the string's full length, so zero bytes inside binary data are kept.
        if (complete) complete(true, std::vector<uint8_t>(result.body.begin(), result.body.end()));
        co_return;
    }
    engine::Log::error("WebRequestData 失败 {}", path);
    if (complete) complete(false, std::nullopt);
}

}  // namespace game
