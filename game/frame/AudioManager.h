#pragma once

#include <string_view>

#include "engine/audio/AudioChannel.h"
#include "engine/core/EntityRef.h"
#include "game/frame/Singleton.h"

namespace game {

// The menu and battle music: one looping source on the child "Sound" of the scene entity
// "AudioManager".
class AudioManager : public Singleton<AudioManager> {
public:
    // The music source, made on first use; nullptr when the scene has no "AudioManager" entity.
    engine::AudioSource* GetAudioSource();
    // Pauses what plays and plays the clip "BGM/" + name; a name without a clip leaves it paused.
    void PlaySound(std::string_view soundName);

private:
    engine::EntityRef audioObject;
    engine::Handle<engine::AudioSource> soundSource;
};

}  // namespace game
