/*
 * Plays one music track through SDL_mixer, keeping the loaded track between calls so that
 * replaying the same file only restarts it. Opening acquires the audio subsystem before the mixer,
 * and the destructor releases them in reverse.
 */
#include "engine/audio/sdl/MixerAudioChannel.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<MixerAudioChannel> MixerAudioChannel::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warn("没有声音设备, 音乐关闭: {}", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing OGG one only matters for .ogg clips
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Log::warn("无法打开声音设备, 音乐关闭: {}", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<MixerAudioChannel>(new MixerAudioChannel());
}

MixerAudioChannel::~MixerAudioChannel() {
    // Music is stopped and freed while the device is still open; closing it first would pull the
    // mixer from under the track.
    Mix_HaltMusic();
    if (music_ != nullptr) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioChannel::play(const AudioClip& clip, bool loop) {
    // Compares files and not clip names, since the file decides what is loaded.
    if (music_ == nullptr || file_ != clip.file) {
        Mix_HaltMusic();
        if (music_ != nullptr) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(clip.file.c_str());
        file_ = music_ != nullptr ? clip.file : std::string();
        if (music_ == nullptr) {
            Log::error("音乐无法读取 {}: {}", clip.file, Mix_GetError());
            clip_.clear();
            return;
        }
    }
    clip_ = clip.name;
    applyVolumes();  // a new track starts at the chosen loudness
    // SDL_mixer takes -1 as endless and 1 as a single play.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        Log::error("音乐无法播放 {}: {}", clip.name, Mix_GetError());
}

void MixerAudioChannel::pause() {
    if (Mix_PlayingMusic() != 0) Mix_PauseMusic();
}

void MixerAudioChannel::applyVolumes() {
    // Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 and becomes 90.
    Mix_VolumeMusic(static_cast<int>(musicVolume() * MIX_MAX_VOLUME + 0.5f));
    Mix_Volume(-1, static_cast<int>(soundVolume() * MIX_MAX_VOLUME + 0.5f));
}

bool MixerAudioChannel::isPlaying() const {
    // Mix_PlayingMusic also reports paused music as playing, hence the extra check.
    return music_ != nullptr && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

}  // namespace engine
