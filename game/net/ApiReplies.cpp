/*
 * Turns the parsed "data" of a server reply into typed records. Each readReply overload picks its
 * members through readInt, readText, readBool and readList, which look them up with member and
 * convert them strictly by kind. Lists run through readArray, which calls the fill overload of the
 * element's type. Strictness differs by level: a missing member of the reply itself refuses the
 * reply, while a missing member of a record inside a list does not. A refused reply can leave its
 * output partly written, so callers should use it only after true.
 */
#include "game/net/ApiReplies.h"

#include <charconv>
#include <climits>
#include <cstdint>

#include "game/net/ApiRoutes.h"

namespace game {
namespace {

using nlohmann::json;
namespace key = api::key;

// Null stands both for a missing member and for a value that is no object. A member holding JSON
// null still yields a pointer, which the RewardReply reader relies on. The pointer aims into the
// object and lasts no longer than it does.
const json* member(const json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool asInt(const json& value, int& out) {
    // Out-of-range numbers are refused: a reply must not wrap gold around or overflow a conversion.
    if (value.is_number_integer()) {
        const auto whole = value.get<int64_t>();
        // Tested on the unsigned value because large ones turn negative as int64_t:
        // 18446744073709551615 would become -1 and pass the range check below.
        if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t{INT_MAX}) return false;
        if (whole < INT_MIN || whole > INT_MAX) return false;
        out = static_cast<int>(whole);
        return true;
    }
    if (value.is_number_float()) {
        const double real = value.get<double>();
        if (!(real >= INT_MIN && real <= INT_MAX)) return false;  // also NaN
        // The fraction is dropped toward zero, so 12.9 reads as 12 and -12.9 as -12.
        out = static_cast<int>(real);
        return true;
    }
    if (!value.is_string()) return false;
    const auto& text = value.get_ref<const std::string&>();
    // from_chars takes no leading space or plus sign, and the end check refuses trailing text:
    // "12" passes, "12x" and "+12" do not. It may write out before the end check fails, so out
    // means nothing after false.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A record's id: a positive whole number, or its decimal text.
bool asId(const json& value, int64_t& out) {
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > uint64_t{INT64_MAX}) return false;
        out = value.get<int64_t>();
    } else if (value.is_number_integer()) {
        out = value.get<int64_t>();
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    } else {
        return false;
    }
    // Zero and negative ids are refused here for all the branches above, after out has been
    // written.
    return out > 0;
}

// A string has to pass asInt, so "12" gives 12.0 but "12.5" is refused.
bool asDouble(const json& value, double& out) {
    if (value.is_number()) {
        out = value.get<double>();
        return true;
    }
    int whole = 0;
    if (!asInt(value, whole)) return false;
    out = whole;
    return true;
}

bool readInt(const json& o, std::string_view name, int& out) {
    const json* v = member(o, name);
    return v != nullptr && asInt(*v, out);
}
// Unlike readInt this converts nothing: a number where text is expected is refused, while an empty
// string is accepted.
bool readText(const json& o, std::string_view name, std::string& out) {
    const json* v = member(o, name);
    if (v == nullptr || !v->is_string()) return false;
    out = v->get<std::string>();
    return true;
}
bool readBool(const json& o, std::string_view name, bool& out) {
    const json* v = member(o, name);
    if (v == nullptr || !v->is_boolean()) return false;
    out = v->get<bool>();
    return true;
}

// Records inside replies keep their defaults for members they lack.
void fill(const json& o, HeroNetData& r) {
    readInt(o, key::id, r.id);
    readBool(o, key::isOpen, r.isOpen);
    readBool(o, key::isBuy, r.isBuy);
}
void fill(const json& o, HeadImageData& r) {
    readInt(o, key::id, r.id);
    readInt(o, key::price, r.price);
    readBool(o, key::isGet, r.isGet);
    readBool(o, key::isUse, r.isUse);
}
void fill(const json& o, RankItem& r) {
    readText(o, key::userId, r.userId);
    readText(o, key::nickname, r.nickname);
    readInt(o, key::headImageId, r.headImageId);
    readInt(o, key::money, r.money);
}
void fill(const json& o, RewardData& r) {
    readInt(o, key::type, r.type);
    readInt(o, key::subType, r.subType);
    readInt(o, key::num, r.num);
}
void fill(const json& o, talentNet& r) {
    readInt(o, key::id, r.id);
    readInt(o, key::level, r.level);
}
// Declared ahead because the two depend on each other: readArray must find this overload where the
// template is written, and the body calls readList, which is built on readArray.
void fill(const json& o, MailItem& r);

// Replaces the old contents of out, and an empty array succeeds. One bad element refuses the whole
// list: for ints [1,"2"] gives 1 and 2, but [1,null] fails. An element that is an empty object
// passes and keeps its defaults.
template <typename T>
bool readArray(const json& array, std::vector<T>& out) {
    if (!array.is_array()) return false;
    out.clear();
    for (const auto& item : array) {
        if constexpr (std::is_same_v<T, int>) {
            if (!asInt(item, out.emplace_back())) return false;
        } else {
            if (!item.is_object()) return false;
            fill(item, out.emplace_back());
        }
    }
    return true;
}

template <typename T>
bool readList(const json& o, std::string_view name, std::vector<T>& out) {
    const json* v = member(o, name);
    return v != nullptr && readArray(*v, out);
}

void fill(const json& o, MailItem& r) {
    readText(o, key::id, r.id);
    readText(o, key::title, r.title);
    readText(o, key::content, r.content);
    readBool(o, key::isGet, r.isGet);
    if (const json* v = member(o, key::createAt)) asDouble(*v, r.createAt);
    if (const json* v = member(o, key::expireTime)) asDouble(*v, r.expireTime);
    // The result is ignored, so a mail without rewards is still a valid mail.
    readList(o, key::rewards, r.rewards);
}

// Summed wide: a reply whose gold adds up beyond an int is refused, not wrapped around.
int64_t goldTotal(const std::vector<RewardData>& rewards) {
    int64_t sum = 0;
    for (const auto& r : rewards)
        sum += r.isGold() ? r.num : 0;
    return sum;
}

}  // namespace

// The narrowing relies on the range check in the RewardReply reader; a reward list filled in any
// other way must keep its gold within an int.
int RewardReply::gold() const {
    return static_cast<int>(goldTotal(reward));
}

// Each member is required, and reading stops at the first one that fails.
bool readReply(const json& d, LoginReply& out) {
    return readText(d, key::uid, out.uid) && readText(d, key::token, out.token) &&
           readText(d, key::nickname, out.nickname) && readInt(d, key::money, out.money) &&
           readInt(d, key::headImageId, out.headImageId) &&
           readBool(d, key::isSetNickname, out.isSetNickname) &&
           readInt(d, key::getMoneyNum, out.getMoneyNum);
}
bool readReply(const json& d, RoleListReply& out) {
    return readList(d, key::roleList, out.roleList);
}
// The role must be an object, but its own members may be missing, since fill reports no failure.
bool readReply(const json& d, BuyRoleReply& out) {
    const json* role = member(d, key::roleData);
    if (role == nullptr || !role->is_object() || !readInt(d, key::money, out.money)) return false;
    fill(*role, out.roleData);
    return true;
}
bool readReply(const json& d, HeadImageListReply& out) {
    return readList(d, key::headImageList, out.headImageList);
}
// Accepts whatever "data" holds, for routes whose reply carries nothing to read.
bool readReply(const json&, NoReply&) {
    return true;
}
bool readReply(const json& d, MapReply& out) {
    return readList(d, key::mapIds, out.mapIds);
}
bool readReply(const json& d, AchievementReply& out) {
    return readList(d, key::achievementIds, out.achievementIds);
}
// All three lists must be present; an empty one is sent as [], not left out.
bool readReply(const json& d, CollectionReply& out) {
    return readList(d, key::abilityIds, out.abilityIds) && readList(d, key::passiveIds, out.passiveIds) &&
           readList(d, key::propIds, out.propIds);
}
bool readReply(const json& d, TalentListReply& out) {
    return readList(d, key::talentList, out.talentList);
}
bool readReply(const json& d, BuyTalentReply& out) {
    return readInt(d, key::money, out.money) && readInt(d, key::talentId, out.talentId) &&
           readInt(d, key::level, out.level);
}
bool readReply(const json& d, MoneyReply& out) {
    return readInt(d, key::money, out.money);
}
bool readReply(const json& d, NicknameReply& out) {
    return readText(d, key::nickname, out.nickname);
}
bool readReply(const json& d, AdvertisementReply& out) {
    return readInt(d, key::money, out.money) && readInt(d, key::getMoneyNum, out.getMoneyNum);
}
bool readReply(const json& d, RankingReply& out) {
    return readList(d, key::moneyRankingList, out.moneyRankingList);
}
bool readReply(const json& d, MailListReply& out) {
    return readList(d, key::mailList, out.mailList);
}
bool readReply(const json& d, RewardReply& out) {
    const json* reward = member(d, key::reward);
    if (reward == nullptr) return false;
    out.reward.clear();
    // Null and the empty string mean no rewards and succeed with the cleared list; only an absent
    // member is refused.
    if (reward->is_null() || (reward->is_string() && reward->get_ref<const std::string&>().empty()))
        return true;
    // With exceptions turned off, parse returns a discarded value for malformed text. That is no
    // array, so readArray refuses it.
    const bool read = reward->is_string()
                          ? readArray(json::parse(reward->get<std::string>(), nullptr, false), out.reward)
                          : readArray(*reward, out.reward);
    // Two gold rewards of 2000000000 each fit an int, but their sum of 4000000000 does not, so
    // that reply is refused.
    const int64_t gold = goldTotal(out.reward);
    return read && gold >= INT_MIN && gold <= INT_MAX;
}
bool readReply(const json& d, StartBattleReply& out) {
    // Absent is fine and leaves battleId as it was, but a present id that asId refuses, such as 0,
    // null or "abc", fails the whole reply.
    if (const json* id = member(d, key::battleId); id != nullptr && !asId(*id, out.battleId)) return false;
    return readList(d, key::abilityIds, out.abilityIds) && readList(d, key::passiveIds, out.passiveIds) &&
           readList(d, key::talentList, out.talentList);
}

}  // namespace game
