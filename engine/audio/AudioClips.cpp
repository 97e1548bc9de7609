/*
 * Resolves an asset path to a shared clip record, trying the cache first and then the resource
 * roots.
 */
#include "engine/audio/AudioClips.h"

#include <map>
#include <string>

#include "engine/core/Resources.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClips::load(std::string_view assetPath) {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
    static uint64_t revision = Resources::rootsRevision();
    if (revision != Resources::rootsRevision()) {  // other roots may hold other files
        cache.clear();
        revision = Resources::rootsRevision();
    }
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    // The order decides: if both files exist, the .ogg is used.
    for (const char* ext : {".ogg", ".wav"}) {
        if (auto file = Resources::locate(std::string(assetPath) + ext)) {
            auto clip = std::make_shared<const AudioClip>(AudioClip{std::string(assetPath), file->string()});
            cache.emplace(std::string(assetPath), clip);
            return clip;
        }
    }
    // Misses are not cached, so a file added later is found by the next call.
    return nullptr;
}

}  // namespace engine
