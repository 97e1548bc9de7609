/*
 * Simulates the publisher's SDK: its answers are chosen by the configuration and delivered after a
 * delay. The hooks and the configuration live in a shared State, which pending calls and the
 * real-name service hold weakly. The device check answers its caller first and then opens the
 * window that fits the outcome, and that window's result comes back through the hooks.
 * SetRealNameHooks() should therefore run before the check is made. The settings store supplies a
 * device id that stays the same between runs.
 */
#include "game/platform/standin/DesktopSdk.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "engine/core/Settings.h"
#include "game/frame/SDKManager.h"
#include "game/platform/SDKQelvo.h"
#include "game/platform/standin/DesktopRewardVideo.h"
#include "game/platform/standin/MinorPlayTime.h"
#include "game/platform/standin/RealTimeCalls.h"
#include "game/platform/standin/SdkWindows.h"

namespace game {

struct DesktopSdk::State {
    StandInConfig config;
    std::function<void()> antiAddiction;
    std::function<void(bool, const std::string&)> success;
    SdkFailure fail;
};

namespace {

constexpr const char* kDeviceIdKey = "sdk_device_id";
constexpr size_t kDeviceIdDigits = 32;
constexpr int kCancelledCode = 1003;
constexpr int kServiceDownCode = 1002;
constexpr const char* kServiceDown = "实名认证服务暂时不可用";

using State = DesktopSdk::State;

// Runs `act` with the SDK's state after its reply time, unless the SDK has gone.
void later(const std::weak_ptr<State>& weak, float seconds, std::function<void(State&)> act) {
    afterRealtime(seconds, [weak, act = std::move(act)] {
        // Locking when the time is up, not before, lets the SDK go away during the wait and keeps
        // the state alive while `act` runs.
        if (auto state = weak.lock()) act(*state);
    });
}

std::tm localNow(const StandInConfig& config) {
    // A configured clock must fill in the weekday, hour, minute and second, which
    // minorSecondsLeft() reads.
    if (config.localNow) return config.localNow();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// The SDK's play-time control of a confirmed minor: out of hours at once, else when the hour ends.
void controlPlayTime(const std::weak_ptr<State>& weak) {
    auto state = weak.lock();
    if (!state) return;
    if (state->success) state->success(false, "");
    // The clock is read again here, after the notice was acknowledged, so the time spent reading
    // it counts. Friday 20:59:30 gives 30 seconds; outside the hours it is 0 and the hook runs
    // after a zero wait.
    const int left = minorSecondsLeft(localNow(state->config));
    later(weak, static_cast<float>(left), [](State& s) {
        if (s.antiAddiction) s.antiAddiction();
    });
}

// The SDK's own real-name flow confirmed an adult: it says so, and reports through the success hook.
void confirmAdult(const std::weak_ptr<State>& weak) {
    auto state = weak.lock();
    if (!state) return;
    showRealNamePassed(state->config.checkSeconds);
    if (state->success) state->success(true, "");
}

class DesktopRealName : public RealNameService {
public:
    explicit DesktopRealName(std::weak_ptr<State> state) : state_(std::move(state)) {}

    void CheckDeviceRealName(std::function<void(bool isAdult, bool isConfirm)> success,
                             SdkFailure fail) override {
        auto state = state_.lock();
        if (!state) return;
        std::weak_ptr<State> weak = state_;
        // Both callbacks are called without a test, so they must be set. They are copied into the
        // delayed call, which may outlive this service object.
        later(weak, state->config.replySeconds, [weak, success, fail](State& s) {
            switch (s.config.realName) {
                case RealNameOutcome::Adult:
                    success(true, true);
                    break;
                case RealNameOutcome::Pending:
                    // Confirmation is still open, so the final answer comes through the success
                    // hook, once checkSeconds have passed.
                    success(true, false);
                    showPendingRealName(s.config.checkSeconds, [weak] { confirmAdult(weak); });
                    break;
                case RealNameOutcome::Minor:
                    success(false, true);
                    showMinorNotice(minorSecondsLeft(localNow(s.config)), [weak] { controlPlayTime(weak); });
                    break;
                case RealNameOutcome::Unverified:
                    success(false, false);
                    // Passing confirms an adult; leaving reports kCancelledCode through the
                    // failure hook, which the bridge turns into a quit notice.
                    showUnverifiedRealName([weak] { confirmAdult(weak); },
                                           [weak] {
                                               if (auto st = weak.lock(); st && st->fail)
                                                   st->fail(kCancelledCode, "玩家取消了实名认证");
                                           });
                    break;
                case RealNameOutcome::Fail:
                    fail(kServiceDownCode, kServiceDown);
                    // The check's own callback has its failure already; the global hook gets it
                    // one more replySeconds later, and that is the one that makes the bridge quit.
                    later(weak, s.config.replySeconds, [](State& st) {
                        if (st.fail) st.fail(kServiceDownCode, kServiceDown);
                    });
                    break;
            }
        });
    }

private:
    std::weak_ptr<State> state_;
};

bool isDeviceId(const std::string& text) {
    return text.size() == kDeviceIdDigits &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

DesktopSdk::DesktopSdk(StandInConfig config) : state_(std::make_shared<State>()) {
    state_->config = std::move(config);
}

DesktopSdk::~DesktopSdk() = default;

void DesktopSdk::Init(std::function<void(const SdkInitInfo&)> success, SdkFailure fail) {
    later(state_, state_->config.replySeconds,
          [success = std::move(success), fail = std::move(fail)](State& s) {
              if (s.config.init == InitOutcome::Fail) {
                  if (fail) fail(-1, "SDK 初始化失败");
                  return;
              }
              if (success) success(SdkInitInfo{deviceIdFrom(engine::SettingsStore::shared())});
          });
}

void DesktopSdk::SetRealNameHooks(std::function<void()> antiAddiction,
                                  std::function<void(bool isAdult, const std::string& rewardInfo)> success,
                                  SdkFailure fail) {
    // Answers already waiting read the hooks from the state when they run, so they go to the ones
    // set last.
    state_->antiAddiction = std::move(antiAddiction);
    state_->success = std::move(success);
    state_->fail = std::move(fail);
}

std::unique_ptr<RealNameService> DesktopSdk::CreateRealNameService() {
    return std::make_unique<DesktopRealName>(state_);
}

void DesktopSdk::ShowPrivacySettings() {
    game::showPrivacySettings();
}

std::unique_ptr<RewardVideoAd> DesktopSdk::CreateRewardVideoAd() {
    // The ad gets its own copy of the configuration and does not depend on the State.
    return std::make_unique<DesktopRewardVideo>(state_->config);
}

std::string deviceIdFrom(engine::SettingsStore& settings) {
    std::string id = settings.getString(kDeviceIdKey);
    if (isDeviceId(id)) return id;
    std::random_device device;
    static constexpr char kDigits[] = "0123456789abcdef";
    id.clear();
    // Four rounds of eight digits make 32, each round taking the lowest four bits first:
    // 0x1234abcd is appended as dcba4321.
    for (size_t i = 0; i < kDeviceIdDigits; i += 8) {
        uint32_t bits = device();
        for (int d = 0; d < 8; ++d, bits >>= 4)
            id += kDigits[bits & 0xf];
    }
    settings.setString(kDeviceIdKey, id);
    return id;
}

void useDesktopSdk(std::optional<StandInConfig> config) {
    if (!config) {
        SDKManager::SetImplementationFactory(nullptr);
        return;
    }
    // The configuration is captured by value, because the factory may run after this function has
    // returned.
    SDKManager::SetImplementationFactory([config = *config]() -> std::unique_ptr<SDKBase> {
        return std::make_unique<SDKQelvo>(std::make_unique<DesktopSdk>(config));
    });
}

}  // namespace game
