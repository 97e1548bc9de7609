/*
 * Plays a pretend rewarded ad through load, show and one ending. LoadAd() answers after
 * replySeconds and marks the ad loaded; Show() opens the window, where a button, a timer or the
 * countdown calls end(), which closes it and raises the matching events. The delayed calls hold
 * the shared Video weakly along with the generation they were started in, so those left over from
 * a released or destroyed ad do nothing. After an ending the ad must be loaded again before it can
 * be shown.
 */
#include "game/platform/standin/DesktopRewardVideo.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/EntityRef.h"
#include "engine/core/World.h"
#include "game/platform/standin/RealTimeCalls.h"
#include "game/platform/standin/SdkWindows.h"

namespace game {

struct DesktopRewardVideo::Video {
    StandInConfig config;
    RewardVideoEvents events;
    RewardVideoRequest request;
    bool loaded = false;
    engine::EntityRef window;
    // Counts releases: an answer or an ending of an earlier, released ad is dropped.
    int generation = 0;
};

namespace {

using Video = DesktopRewardVideo::Video;

constexpr int kNoFillCode = 20001;
constexpr int kPlayerFailCode = 30002;

enum class Ending { Completed, Skipped, Closed, Error };

void call(const std::function<void()>& event) {
    if (event) event();
}

// The first ending of the ad that is playing; later ones, and those of a released ad, are dropped.
void end(const std::weak_ptr<Video>& weak, int generation, Ending ending) {
    auto video = weak.lock();
    // Example: the ad starts in generation 0 and the player presses skip. The window is cleared
    // below, so a timer that fires later finds no live window and returns; if a handler called
    // Release(), the generation is 1 and no longer matches either.
    if (!video || video->generation != generation || !video->window.alive()) return;
    // Events may release the video; the window goes with the ending either way.
    if (engine::Entity* e = video->window.get()) e->destroy();
    // Cleared before the events run: a handler that calls Release() then finds no window to
    // destroy, and IsReady() is false until the next load.
    video->window = {};
    video->loaded = false;
    RewardVideoEvents events = video->events;  // a copy: a handler may replace them
    switch (ending) {
        case Ending::Completed:
            // The reward goes out before videoCompleted, with the amount and name from the last
            // LoadAd() request.
            if (events.rewardVerified)
                events.rewardVerified(true, static_cast<float>(video->request.rewardAmount),
                                      video->request.rewardName);
            call(events.videoCompleted);
            break;
        case Ending::Skipped:
            call(events.skipped);
            break;
        case Ending::Closed:
            call(events.closed);
            break;
        case Ending::Error:
            call(events.videoError);
            break;
    }
}

std::string countdownText(int seconds) {
    return std::to_string(seconds) + " 秒后可获得奖励";
}

// The countdown on the window; it ends with the window.
engine::Task<> countdown(std::weak_ptr<Video> weak, int generation, engine::EntityRef window, float seconds) {
    // Rounds up to whole seconds: 4.2 gives five steps, showing 5 down to 1, and the ad completes
    // after five one-second waits. At 0 or less the loop is skipped and it completes at once.
    for (int left = static_cast<int>(std::ceil(seconds)); left > 0; --left) {
        if (engine::Entity* e = window.get()) setWindowText(*e, "time", countdownText(left));
        co_await engine::waitRealtime(1.f);
    }
    end(weak, generation, Ending::Completed);
}

class VideoCountdown : public engine::Component {};

void openWindow(const std::shared_ptr<Video>& video) {
    engine::Entity* window = openSdkWindow("RewardVideoUI");
    if (window == nullptr) {
        if (video->events.showFail) video->events.showFail(kPlayerFailCode, "广告窗口无法打开");
        return;
    }
    // Set before the buttons and timers are wired up, since end() ignores an ending while no
    // window is recorded.
    video->window = window->ref();
    const std::weak_ptr<Video> weak = video;
    const int generation = video->generation;
    const StandInConfig& config = video->config;
    onWindowPress(*window, "skip", [weak, generation] { end(weak, generation, Ending::Skipped); });
    onWindowPress(*window, "close", [weak, generation] { end(weak, generation, Ending::Closed); });
    setWindowText(*window, "time", countdownText(static_cast<int>(std::ceil(config.videoSeconds))));
    auto& host = window->addComponent<VideoCountdown>();
    // Empty means the player has to watch: the countdown runs and then completes the ad. Otherwise
    // the chosen ending comes after autoSeconds, unless a button was pressed first, and the time
    // text stays at its starting value.
    std::optional<Ending> byItself;
    switch (config.video) {
        case VideoOutcome::Skip:
            byItself = Ending::Skipped;
            break;
        case VideoOutcome::Close:
            byItself = Ending::Closed;
            break;
        case VideoOutcome::Error:
            byItself = Ending::Error;
            break;
        default:
            if (config.videoAuto) byItself = Ending::Completed;
            break;
    }
    if (byItself) {
        afterRealtime(config.autoSeconds,
                      [weak, generation, ending = *byItself] { end(weak, generation, ending); });
    } else {
        host.startSequence(countdown(weak, generation, window->ref(), config.videoSeconds));
    }
    call(video->events.shown);
}

}  // namespace

DesktopRewardVideo::DesktopRewardVideo(StandInConfig config) : video_(std::make_shared<Video>()) {
    video_->config = std::move(config);
}

DesktopRewardVideo::~DesktopRewardVideo() {
    Release();
}

void DesktopRewardVideo::SetEvents(RewardVideoEvents events) {
    video_->events = std::move(events);
}

void DesktopRewardVideo::LoadAd(const RewardVideoRequest& request) {
    video_->request = request;
    const std::weak_ptr<Video> weak = video_;
    const int generation = video_->generation;
    afterRealtime(video_->config.replySeconds, [weak, generation] {
        auto video = weak.lock();
        if (!video || video->generation != generation) return;
        if (video->config.video == VideoOutcome::LoadFail) {
            if (video->events.loadError) video->events.loadError(kNoFillCode, "暂无可播放的广告");
            return;
        }
        video->loaded = true;
        // A copy, so that cached still goes to the same set of handlers if the loaded handler
        // replaces them.
        RewardVideoEvents events = video->events;
        call(events.loaded);
        call(events.cached);
    });
}

bool DesktopRewardVideo::IsReady() const {
    return video_->loaded && !video_->window.alive();
}

void DesktopRewardVideo::Show() {
    if (!IsReady()) return;
    if (video_->config.video == VideoOutcome::ShowFail) {
        // Spends the load first, so a second Show() during the wait is refused by IsReady().
        video_->loaded = false;
        const std::weak_ptr<Video> weak = video_;
        const int generation = video_->generation;
        afterRealtime(video_->config.replySeconds, [weak, generation] {
            auto video = weak.lock();
            if (!video || video->generation != generation) return;
            if (video->events.showFail) video->events.showFail(kPlayerFailCode, "广告播放器初始化失败");
        });
        return;
    }
    openWindow(video_);
}

void DesktopRewardVideo::ShowWithScene(int /*ritScenesType*/, const std::string& /*customRitScenes*/) {
    Show();
}

void DesktopRewardVideo::Release() {
    // Makes answers already under way stale, as they carry the old number.
    ++video_->generation;
    video_->loaded = false;
    if (engine::Entity* e = video_->window.get()) e->destroy();
    video_->window = {};
}

}  // namespace game
