// A game server's reply as any server (or something pretending to be one) may send it: the envelope
// is read into one outcome, and every route's reader takes its "data" or refuses it.
#include <cstddef>
#include <cstdint>

#include "engine/net/HttpClient.h"
#include "fuzz/FuzzCheck.h"
#include "game/net/ApiReplies.h"
#include "game/net/NetworkFunc.h"
#include "game/net/ReplyOutcome.h"

namespace {

template <typename Reply>
void readAs(const nlohmann::json& data) {
    Reply reply{};
    const bool read = game::readReply(data, reply);
    if constexpr (std::is_same_v<Reply, game::RewardReply>) {
        // Gold an accepted reply grants is its whole sum, never one wrapped around.
        int64_t sum = 0;
        for (const auto& r : reply.reward)
            sum += r.isGold() ? r.num : 0;
        if (read) FUZZ_CHECK(reply.gold() == sum);
    }
}

template <typename... Replies>
void readAll(const nlohmann::json& data) {
    (readAs<Replies>(data), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes pick the HTTP status and whether the transfer reported an error.
    static constexpr long kStatuses[] = {200, 201, 204, 301, 400, 401, 403, 404, 413, 429, 500, 502, 503, 0};
    engine::HttpResult request;
    request.status = kStatuses[data[0] % std::size(kStatuses)];
    if (data[1] & 1) request.error = "HTTP 400";
    request.body = std::string(fuzz::textOf(data + 2, size - 2));

    const game::ReplyOutcome outcome = game::readOutcome(request);
    using Kind = game::ReplyOutcome::Kind;
    if (outcome.kind == Kind::Done || outcome.kind == Kind::Refused)
        FUZZ_CHECK(game::isEnvelope(request.body));
    if (outcome.kind != Kind::Refused) FUZZ_CHECK(outcome.errCode == 0);
    // A refusal's code is the one the reply carried, or none; never one wrapped around.
    if (auto code = outcome.data.find("errCode"); outcome.errCode != 0 && code->is_number())
        FUZZ_CHECK(*code == outcome.errCode);

    std::optional<nlohmann::json> body;
    (void)game::NetworkFunc::ParserRecv(request.body, body);
    const nlohmann::json reply = nlohmann::json::parse(request.body, nullptr, false);
    const nlohmann::json* parts[] = {&outcome.data, body ? &*body : nullptr, &reply};
    for (const nlohmann::json* part : parts) {
        if (part == nullptr) continue;
        readAll<game::LoginReply, game::RoleListReply, game::BuyRoleReply, game::HeadImageListReply,
                game::NoReply, game::MapReply, game::AchievementReply, game::CollectionReply,
                game::TalentListReply, game::BuyTalentReply, game::MoneyReply, game::NicknameReply,
                game::AdvertisementReply, game::RankingReply, game::MailListReply, game::RewardReply,
                game::StartBattleReply>(*part);
    }
    return 0;
}
