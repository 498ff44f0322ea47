#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <SDL.h>

namespace vq {

namespace {

struct State {
    std::unique_ptr<AudioBackend> backend;
    // The scheduler that steps a headless back-end's time, held so that it
    // can be unscheduled even after the director went away.
    RefPtr<Scheduler> advanceScheduler;
};

State& state() {
    static State instance;
    return instance;
}

std::unique_ptr<AudioBackend>& current() { return state().backend; }

// A headless run lets time pass on its silent tracks, so that effects end as
// they would and finish callbacks come, always after the same frames.
constexpr float kHeadlessTrackSeconds = 1.0f;
const char* const kHeadlessAdvanceKey = "vq.audio.null.advance";

void replace(std::unique_ptr<AudioBackend> backend) {
    // The old back-end goes first: only one may hold the sound device.
    if (state().advanceScheduler) {
        state().advanceScheduler->unschedule(kHeadlessAdvanceKey, current().get());
        state().advanceScheduler.reset();
    }
    current().reset();
    current() = std::move(backend);
}

} // namespace

MainThreadPoster AudioSystem::mainThreadPoster() {
    return [](std::function<void()> fn) { Director::getInstance()->getScheduler()->runOnMainThread(std::move(fn)); };
}

AudioBackend* AudioSystem::start(bool headless) {
    if (headless) {
        NullAudioBackend* backend = startNull();
        backend->tracks().setDefaultDuration(kHeadlessTrackSeconds);
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        scheduler->schedule([backend](float dt) { backend->tracks().advance(dt); }, static_cast<AudioBackend*>(backend),
                            0.0f, kHeadlessAdvanceKey);
        state().advanceScheduler = scheduler;
        return backend;
    }
    replace(nullptr);
    std::string error;
    // The device reports from the audio thread: it posts to a scheduler it
    // holds rather than looking the director up there.
    RefPtr<Scheduler> scheduler = Director::getInstance()->getScheduler();
    MainThreadPoster poster = [scheduler](std::function<void()> fn) { scheduler->runOnMainThread(std::move(fn)); };
    std::unique_ptr<SdlAudioBackend> sdl = SdlAudioBackend::create(std::move(poster), &error);
    if (sdl) {
        return install(std::move(sdl));
    }
    logWarning("audio: no sound device (%s); the game goes on without sound", error.c_str());
    return startNull();
}

NullAudioBackend* AudioSystem::startNull(MainThreadPoster poster) {
    auto backend = std::make_unique<NullAudioBackend>(poster ? std::move(poster) : mainThreadPoster());
    NullAudioBackend* raw = backend.get();
    replace(std::move(backend));
    return raw;
}

AudioBackend* AudioSystem::install(std::unique_ptr<AudioBackend> backend) {
    replace(std::move(backend));
    return current().get();
}

AudioBackend* AudioSystem::getBackend() {
    if (!current()) {
        // Real sound belongs to a desktop run, which has opened its window by
        // the time anything plays. Headless runs, and tests that make no
        // window, stay silent and repeatable.
        Application* app = Application::getInstance();
        const bool desktop = app && !app->getRunConfig().headless && SDL_WasInit(SDL_INIT_VIDEO) != 0;
        start(!desktop);
    }
    return current().get();
}

TrackPlayer* AudioSystem::getTrackPlayer() { return getBackend()->getTrackPlayer(); }

SimplePlayer* AudioSystem::getSimplePlayer() { return getBackend()->getSimplePlayer(); }

NullAudioBackend* AudioSystem::getNullBackend() { return dynamic_cast<NullAudioBackend*>(current().get()); }

void AudioSystem::shutdown() { replace(nullptr); }

} // namespace vq
