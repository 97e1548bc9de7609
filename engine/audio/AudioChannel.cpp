/*
 * Routes music requests to one process-wide channel that is never null. An AudioSource holds only
 * its clip and settings and shares the channel's playback state with the other sources.
 */
#include "engine/audio/AudioChannel.h"

#include <algorithm>

namespace engine {
namespace {
std::unique_ptr<AudioChannel>& channel() {
    // Built on first use, so callers during static initialisation also find a channel.
    static std::unique_ptr<AudioChannel> active = std::make_unique<NullAudioChannel>();
    return active;
}
}  // namespace

AudioChannel& AudioChannel::active() {
    return *channel();
}

void AudioChannel::setActive(std::unique_ptr<AudioChannel> c) {
    if (!c) c = std::make_unique<NullAudioChannel>();
    // The assignment below destroys the old channel, so its volumes are copied first and handed to
    // the new device before anything plays.
    c->musicVolume_ = channel()->musicVolume_;
    c->soundVolume_ = channel()->soundVolume_;
    c->applyVolumes();
    channel() = std::move(c);
}

void AudioChannel::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    applyVolumes();
}

void AudioChannel::setSoundVolume(float volume) {
    soundVolume_ = std::clamp(volume, 0.f, 1.f);
    applyVolumes();
}

void NullAudioChannel::play(const AudioClip& clip, bool loop) {
    clip_ = clip.name;
    loop_ = loop;
    playing_ = true;
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::play() {
    if (clip) AudioChannel::active().play(*clip, loop);
}

void AudioSource::pause() {
    AudioChannel::active().pause();
}

bool AudioSource::isPlaying() const {
    return clip && AudioChannel::active().isPlaying();
}

}  // namespace engine
