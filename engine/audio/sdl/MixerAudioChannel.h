#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>

#include "engine/audio/AudioChannel.h"

namespace engine {

// Music through SDL_mixer's music stream: one track at a time, looping or once. Playing starts the
// clip from its beginning; pausing keeps it loaded. Sound effects would play on the mixing channels,
// whose loudness the sound volume sets.
class MixerAudioChannel : public AudioChannel {
public:
    // nullptr, with the reason logged, when there is no sound device.
    static std::unique_ptr<MixerAudioChannel> open();
    ~MixerAudioChannel() override;
    MixerAudioChannel(const MixerAudioChannel&) = delete;
    MixerAudioChannel& operator=(const MixerAudioChannel&) = delete;

    void play(const AudioClip& clip, bool loop) override;
    void pause() override;
    bool isPlaying() const override;
    const std::string& currentClip() const override { return clip_; }

protected:
    // Music on the music stream, sound on every mixing channel (the effects').
    void applyVolumes() override;

private:
    MixerAudioChannel() = default;

    Mix_Music* music_ = nullptr;
    std::string file_;  // the file music_ was loaded from
    std::string clip_;
};

}  // namespace engine
