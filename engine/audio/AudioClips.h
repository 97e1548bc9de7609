#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioChannel.h"

namespace engine {

// Music clips by asset path without extension ("BGM/main"), found as .ogg or .wav and cached.
class AudioClips {
public:
    static std::shared_ptr<const AudioClip> load(std::string_view assetPath);
};

}  // namespace engine
