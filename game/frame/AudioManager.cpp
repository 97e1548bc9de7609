/*
 * Plays music by name through one looping source that it finds or builds in the current world. The
 * host entity and the source are kept as handles and checked on each use, so when one no longer
 * resolves the lookup runs again.
 */
#include "game/frame/AudioManager.h"

#include <string>

#include "engine/audio/AudioClips.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"

namespace game {

engine::AudioSource* AudioManager::GetAudioSource() {
    if (auto* source = soundSource.get()) return source;
    engine::Entity* host = audioObject.get();
    if (host == nullptr) host = engine::World::current().find("AudioManager");
    if (host == nullptr) return nullptr;
    audioObject = host->ref();
    engine::Entity* sound = host->find("Sound");
    if (sound == nullptr) sound = host->createChild("Sound");
    auto* source = sound->getComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = &sound->addComponent<engine::AudioSource>();
        source->playOnAwake = false;
    }
    // Set on a found source as well as a new one, whereas playOnAwake is cleared only on a source
    // created here.
    source->loop = true;
    soundSource = engine::handleOf(*source);
    return source;
}

void AudioManager::PlaySound(std::string_view soundName) {
    engine::AudioSource* source = GetAudioSource();
    if (source == nullptr) return;
    source->pause();
    auto clip = engine::AudioClips::load("BGM/" + std::string(soundName));
    if (!clip) return;
    source->clip = std::move(clip);
    source->play();
}

}  // namespace game
