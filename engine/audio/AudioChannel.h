#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// A loaded music clip: its asset name and the file it plays from.
struct AudioClip {
    std::string name;
    std::string file;
};

// The music and sound output. The desktop backend plays through the sound device; the null channel
// keeps the same state without a device (headless runs and tests).
class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    virtual void play(const AudioClip& clip, bool loop) = 0;
    virtual void pause() = 0;
    virtual bool isPlaying() const = 0;
    virtual const std::string& currentClip() const = 0;

    // Loudness from 0 (silent) to 1 (full), clamped; what plays changes at once.
    void setMusicVolume(float volume);
    void setSoundVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    float soundVolume() const { return soundVolume_; }

    static AudioChannel& active();
    // Installs a backend, which takes over the volumes of the one before; nullptr restores the null
    // channel.
    static void setActive(std::unique_ptr<AudioChannel> channel);

protected:
    // Hands the volumes to the device.
    virtual void applyVolumes() {}

private:
    float musicVolume_ = 1.f;
    float soundVolume_ = 1.f;
};

class NullAudioChannel : public AudioChannel {
public:
    void play(const AudioClip& clip, bool loop) override;
    void pause() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }
    const std::string& currentClip() const override { return clip_; }
    bool looping() const { return loop_; }

private:
    std::string clip_;
    bool playing_ = false;
    bool loop_ = false;
};

// The music source on an entity: holds a clip and plays it through the active channel.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = true;
    bool playOnAwake = false;

    void awake() override;
    void play();
    void pause();
    bool isPlaying() const;
};

}  // namespace engine
