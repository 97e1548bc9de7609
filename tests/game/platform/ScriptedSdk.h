/*
 * Lets a test play the publisher SDK by hand. The three classes implement the SDK's interfaces
 * without doing any work: they count calls and store the callbacks in one SdkScript, so nothing is
 * answered until the test invokes a stored function. The SDK object passes its script reference on
 * to the real-name service and the video object it creates, so what they record meets in one
 * place. The classes hold only a reference, so the script must outlive them.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/platform/PublisherSdk.h"

namespace game::testing {

// What the bridge handed a scripted publisher SDK, so that a test answers each call as it likes.
struct SdkScript {
    // Empty until Init stores it, so a test has to check it before the call; a second Init
    // overwrites the first.
    std::function<void(const SdkInitInfo&)> initSuccess;
    SdkFailure initFail;
    std::function<void()> antiAddiction;
    std::function<void(bool, const std::string&)> realNameSuccess;
    SdkFailure realNameFail;
    std::function<void(bool, bool)> checkSuccess;
    SdkFailure checkFail;
    int inits = 0;
    int hooksSet = 0;
    int services = 0;
    int checks = 0;
    int privacyShown = 0;
    // The video object.
    RewardVideoEvents events;
    RewardVideoRequest lastRequest;
    int loads = 0;
    int shows = 0;
    int sceneShows = 0;
    int releases = 0;
    // The scripted video only clears this, on either show and on release; a test that wants a
    // playable video sets it to true itself.
    bool ready = false;

    // Every call the bridge made of the SDK.
    int calls() const { return inits + hooksSet + services + checks + privacyShown + loads + shows; }
};

class ScriptedVideo : public RewardVideoAd {
public:
    explicit ScriptedVideo(SdkScript& s) : s_(s) {}
    void SetEvents(RewardVideoEvents events) override { s_.events = std::move(events); }
    // Neither fires the loaded event nor sets ready; the test does both through the script.
    void LoadAd(const RewardVideoRequest& request) override {
        s_.lastRequest = request;
        ++s_.loads;
    }
    bool IsReady() const override { return s_.ready; }
    void Show() override {
        ++s_.shows;
        s_.ready = false;
    }
    void ShowWithScene(int, const std::string&) override {
        ++s_.sceneShows;
        s_.ready = false;
    }
    void Release() override {
        ++s_.releases;
        s_.ready = false;
    }

private:
    SdkScript& s_;
};

class ScriptedRealName : public RealNameService {
public:
    explicit ScriptedRealName(SdkScript& s) : s_(s) {}
    void CheckDeviceRealName(std::function<void(bool, bool)> success, SdkFailure fail) override {
        ++s_.checks;
        s_.checkSuccess = std::move(success);
        s_.checkFail = std::move(fail);
    }

private:
    SdkScript& s_;
};

class ScriptedSdk : public PublisherSdk {
public:
    explicit ScriptedSdk(SdkScript& s) : s_(s) {}
    void Init(std::function<void(const SdkInitInfo&)> success, SdkFailure fail) override {
        ++s_.inits;
        s_.initSuccess = std::move(success);
        s_.initFail = std::move(fail);
    }
    void SetRealNameHooks(std::function<void()> antiAddiction,
                          std::function<void(bool, const std::string&)> success, SdkFailure fail) override {
        ++s_.hooksSet;
        s_.antiAddiction = std::move(antiAddiction);
        s_.realNameSuccess = std::move(success);
        s_.realNameFail = std::move(fail);
    }
    std::unique_ptr<RealNameService> CreateRealNameService() override {
        ++s_.services;
        return std::make_unique<ScriptedRealName>(s_);
    }
    void ShowPrivacySettings() override { ++s_.privacyShown; }
    std::unique_ptr<RewardVideoAd> CreateRewardVideoAd() override {
        return std::make_unique<ScriptedVideo>(s_);
    }

private:
    SdkScript& s_;
};

}  // namespace game::testing
