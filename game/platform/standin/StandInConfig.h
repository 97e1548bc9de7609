#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

namespace game {

// What the desktop stand-in for the publisher SDK answers, so that every path of the bridge can be
// run: chosen by the settings store ("sdk_init", "sdk_realname", "sdk_ad", "sdk_ad_auto") and, over
// it, by the program's --sdk-* flags. The defaults let a player play.
enum class InitOutcome { Ok, Fail };
enum class RealNameOutcome {
    Adult,       // the device check confirms an adult
    Pending,     // an adult not yet confirmed: the SDK's own check confirms a moment later
    Minor,       // a confirmed minor: the play-time notice, then the play-time control
    Unverified,  // no real name yet: the SDK's window asks for one or lets the player leave
    Fail,        // the real-name service fails
};
enum class VideoOutcome { Watch, Skip, Close, Error, ShowFail, LoadFail };

struct StandInConfig {
    InitOutcome init = InitOutcome::Ok;
    RealNameOutcome realName = RealNameOutcome::Adult;
    VideoOutcome video = VideoOutcome::Watch;
    // Nobody at the window: a video to be watched ends by itself after autoSeconds.
    bool videoAuto = false;
    float replySeconds = 0.2f;  // how long the SDK takes to answer a call
    float videoSeconds = 15.f;  // a video's length
    float autoSeconds = 1.f;    // when an ending the player did not choose happens
    float checkSeconds = 2.f;   // the SDK's own check of a pending real name
    // The local clock of the play-time rule; the machine's own when unset.
    std::function<std::tm()> localNow;
};

std::optional<InitOutcome> parseInitOutcome(std::string_view text);
std::optional<RealNameOutcome> parseRealNameOutcome(std::string_view text);
std::optional<VideoOutcome> parseVideoOutcome(std::string_view text);
std::optional<bool> parseOnOff(std::string_view text);

// The configuration the settings give; an unknown value is logged and the default kept.
// `nobodyWatching` is the default of videoAuto (headless, off-screen and autopilot runs).
StandInConfig readStandInConfig(const engine::SettingsStore& settings, bool nobodyWatching);

// The program's flags over the settings: --sdk-init, --sdk-realname, --sdk-ad and --sdk-ad-auto.
struct StandInFlags {
    static bool takes(std::string_view flag);
    // False for a value the flag does not know.
    bool set(std::string_view flag, std::string_view value);
    void applyTo(StandInConfig& config) const;
    bool any() const { return init || realName || video || videoAuto; }

    std::optional<InitOutcome> init;
    std::optional<RealNameOutcome> realName;
    std::optional<VideoOutcome> video;
    std::optional<bool> videoAuto;
};

}  // namespace game
