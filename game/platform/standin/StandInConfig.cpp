#include "game/platform/standin/StandInConfig.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace game {
namespace {

// Exact, case-sensitive match: "ok" is found in kInit, while "OK" or an empty text gives nullopt.
template <typename T, size_t N>
std::optional<T> lookup(const std::array<std::pair<std::string_view, T>, N>& names, std::string_view text) {
    for (const auto& [name, value] : names) {
        if (name == text) return value;
    }
    return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, InitOutcome>, 2> kInit{{
    {"ok", InitOutcome::Ok},
    {"fail", InitOutcome::Fail},
}};
constexpr std::array<std::pair<std::string_view, RealNameOutcome>, 5> kRealName{{
    {"adult", RealNameOutcome::Adult},
    {"pending", RealNameOutcome::Pending},
    {"minor", RealNameOutcome::Minor},
    {"unverified", RealNameOutcome::Unverified},
    {"fail", RealNameOutcome::Fail},
}};
constexpr std::array<std::pair<std::string_view, VideoOutcome>, 6> kVideo{{
    {"watch", VideoOutcome::Watch},
    {"skip", VideoOutcome::Skip},
    {"close", VideoOutcome::Close},
    {"error", VideoOutcome::Error},
    {"showfail", VideoOutcome::ShowFail},
    {"loadfail", VideoOutcome::LoadFail},
}};
constexpr std::array<std::pair<std::string_view, bool>, 2> kOnOff{{{"on", true}, {"off", false}}};

// `out` must already hold the default, because it is written only when the key exists and its text
// parses.
template <typename T>
void readSetting(const engine::SettingsStore& settings, std::string_view key,
                 std::optional<T> (*parse)(std::string_view), T& out) {
    if (!settings.has(key)) return;
    const std::string text = settings.getString(key);
    if (auto value = parse(text)) {
        out = *value;
    } else {
        engine::Log::warn("SDK 模拟设置 {} 的值无法识别: {}", key, text);
    }
}

}  // namespace

std::optional<InitOutcome> parseInitOutcome(std::string_view text) {
    return lookup(kInit, text);
}

std::optional<RealNameOutcome> parseRealNameOutcome(std::string_view text) {
    return lookup(kRealName, text);
}

std::optional<VideoOutcome> parseVideoOutcome(std::string_view text) {
    return lookup(kVideo, text);
}

std::optional<bool> parseOnOff(std::string_view text) {
    return lookup(kOnOff, text);
}

StandInConfig readStandInConfig(const engine::SettingsStore& settings, bool nobodyWatching) {
    StandInConfig config;
    // Set before the settings are read, so that "sdk_ad_auto" can still turn it on or off.
    config.videoAuto = nobodyWatching;
    readSetting(settings, "sdk_init", &parseInitOutcome, config.init);
    readSetting(settings, "sdk_realname", &parseRealNameOutcome, config.realName);
    readSetting(settings, "sdk_ad", &parseVideoOutcome, config.video);
    readSetting(settings, "sdk_ad_auto", &parseOnOff, config.videoAuto);
    return config;
}

// Keep this list equal to the branches of set: a flag taken here without a branch there would be
// refused with every value.
bool StandInFlags::takes(std::string_view flag) {
    return flag == "--sdk-init" || flag == "--sdk-realname" || flag == "--sdk-ad" || flag == "--sdk-ad-auto";
}

// The parsed value is stored before it is tested, so a refused value also clears an earlier one:
// "skip" and then "foo" for --sdk-ad leaves `video` empty.
bool StandInFlags::set(std::string_view flag, std::string_view value) {
    if (flag == "--sdk-init") return (init = parseInitOutcome(value)).has_value();
    if (flag == "--sdk-realname") return (realName = parseRealNameOutcome(value)).has_value();
    if (flag == "--sdk-ad") return (video = parseVideoOutcome(value)).has_value();
    if (flag == "--sdk-ad-auto") return (videoAuto = parseOnOff(value)).has_value();
    return false;
}

void StandInFlags::applyTo(StandInConfig& config) const {
    if (init) config.init = *init;
    if (realName) config.realName = *realName;
    if (video) config.video = *video;
    // The test asks whether the flag was given, not what it says, so "off" is applied too.
    if (videoAuto) config.videoAuto = *videoAuto;
}

}  // namespace game
