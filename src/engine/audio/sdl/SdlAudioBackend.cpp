/*
 * Opens the mixer device, then builds both players on references to it; a failed open returns
 * nullptr before a player exists.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

namespace vq {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create(MainThreadPoster poster, std::string* error) {
    // The poster is copied here because the track player takes it too.
    std::unique_ptr<SdlMixerDevice> device = SdlMixerDevice::open(poster, error);
    if (!device) {
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    backend->_tracks = std::make_unique<SdlTrackPlayer>(*device, std::move(poster));
    backend->_simple = std::make_unique<SdlSimplePlayer>(*device);
    backend->_device = std::move(device);
    return backend;
}

} // namespace vq
