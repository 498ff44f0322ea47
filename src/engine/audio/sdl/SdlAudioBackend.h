#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/SdlMixerDevice.h"
#include "engine/audio/sdl/SdlSimplePlayer.h"
#include "engine/audio/sdl/SdlTrackPlayer.h"

#include <memory>
#include <string>

namespace vq {

// Real sound through SDL2_mixer.
class SdlAudioBackend : public AudioBackend {
public:
    // nullptr (and *error filled) when no sound device can be opened.
    static std::unique_ptr<SdlAudioBackend> create(MainThreadPoster poster, std::string* error);

    TrackPlayer* getTrackPlayer() override { return _tracks.get(); }
    SimplePlayer* getSimplePlayer() override { return _simple.get(); }
    const char* getName() const override { return "sdl"; }

private:
    SdlAudioBackend() = default;

    // Declared first so that it closes last, after the players freed their sounds.
    std::unique_ptr<SdlMixerDevice> _device;
    std::unique_ptr<SdlTrackPlayer> _tracks;
    std::unique_ptr<SdlSimplePlayer> _simple;
};

} // namespace vq
