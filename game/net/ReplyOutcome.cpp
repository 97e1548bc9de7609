/*
 * Sorts a finished HTTP request into one of four outcomes: readOutcome first rules out missing
 * answers by status, then bodies that isEnvelope rejects, and only then lets
 * NetworkFunc::ParserRecv tell success from refusal.
 */
#include "game/net/ReplyOutcome.h"

#include <charconv>
#include <climits>
#include <cstdint>

#include "game/net/ApiRoutes.h"
#include "game/net/NetworkFunc.h"

namespace game {

bool isEnvelope(std::string_view text) {
    // With exceptions off, text that does not parse gives a discarded value, which is not an
    // object.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) return false;
    auto data = parsed.find(api::key::data);
    return data == parsed.end() || data->is_object();
}

ReplyOutcome readOutcome(const engine::HttpResult& request) {
    ReplyOutcome out;
    if (request.status == 0 || request.status >= 500) return out;
    if (request.body.empty() || !isEnvelope(request.body)) {
        out.kind = ReplyOutcome::Kind::Unreadable;
        return out;
    }
    std::optional<nlohmann::json> data;
    const bool ok = NetworkFunc::ParserRecv(request.body, data);
    if (data) out.data = std::move(*data);
    if (ok && request.error.empty()) {
        out.kind = ReplyOutcome::Kind::Done;
        return out;
    }
    // Also reached when ParserRecv reports success but the request itself carries an error.
    out.kind = ReplyOutcome::Kind::Refused;
    if (auto code = out.data.find(api::key::errCode); code != out.data.end()) {
        // A code outside an int is none of ours: it must not wrap around into one that is.
        if (code->is_number_unsigned()) {
            if (code->get<uint64_t>() <= uint64_t{INT_MAX}) out.errCode = code->get<int>();
        } else if (code->is_number_integer()) {
            const auto whole = code->get<int64_t>();
            if (whole >= INT_MIN && whole <= INT_MAX) out.errCode = static_cast<int>(whole);
        } else if (code->is_string()) {
            const auto& text = code->get_ref<const std::string&>();
            // Leading digits are enough: "41x" gives 41, while text with no number in front, or
            // one too large for an int, leaves 0.
            std::from_chars(text.data(), text.data() + text.size(), out.errCode);
        }
    }
    return out;
}

}  // namespace game
