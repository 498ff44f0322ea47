/*
 * Turns the short keys of game audio into files and hands them to one of two players. The audio
 * list fills one table for music and one for effects; a lookup goes key, table, file name, then a
 * search for an extension that exists. The resolved file then decides the player: the simple
 * player for some effects on Windows, the track player for the rest, and preload and release make
 * that choice the same way. Until a list has been read, names are taken as file names. The one
 * shared instance is driven by the director's scheduler, so the director must exist before the
 * first use.
 */
#include "services/AudioManager.h"

#include "services/AudioList.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SimplePlayer.h"
#include "engine/audio/TrackPlayer.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/BackgroundWork.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cctype>
#include <vector>

AudioManager* AudioManager::_instance = nullptr;
vq::Scheduler* AudioManager::_scheduler = nullptr;

namespace {

using Platform = vq::Application::Platform;

// Without an application the answer is LINUX, which has no extension candidates, so a bare name is
// then tried with ".wav" only.
Platform targetPlatform() {
    vq::Application* app = vq::Application::getInstance();
    return app ? app->getTargetPlatform() : Platform::LINUX;
}

// Extension candidates in the order they are tried.
const std::vector<std::string>& extensionCandidates(Platform platform) {
    static const std::vector<std::string> windows{".mp3", ".ogg"};
    static const std::vector<std::string> android{".m4a", ".ogg", ".mp3"};
    static const std::vector<std::string> apple{".m4a", ".caf", ".mp3"};
    static const std::vector<std::string> none;
    switch (platform) {
    case Platform::WINDOWS:
        return windows;
    case Platform::ANDROID:
        return android;
    case Platform::IPHONE:
    case Platform::IPAD:
        return apple;
    default:
        return none;
    }
}

// ".wav" of "sounds/se/a.WAV"; "" when the last path part has no dot.
std::string lowerExtension(const std::string& file) {
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of('/');
    // A dot before the last slash belongs to a folder: "v1.2/click" has its dot at 2 and its slash
    // at 4, so it has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::string();
    }
    std::string ext = file.substr(dot);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII names can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

} // namespace

// Finish callbacks hold only a weak reference to this shared cell, so they neither keep the
// manager alive nor touch it once it is gone.
AudioManager::AudioManager() : _alive(std::make_shared<AudioManager*>(this)) {
    // The array has no initializer of its own; without the fill, a channel not yet used would give
    // a garbage id.
    _seChannels.fill(INVALID_AUDIO_ID);
}

AudioManager::~AudioManager() { *_alive = nullptr; }

AudioManager* AudioManager::getInstance() {
    if (_instance == nullptr) {
        _instance = new AudioManager();
        _scheduler = vq::Director::getInstance()->getScheduler();
        // Our own reference keeps the scheduler valid until deleteInstance() has unscheduled the
        // update, whatever the director does with its own.
        _scheduler->retain();
        AudioManager* manager = _instance;
        _scheduler->scheduleUpdate(manager, 0, false, [manager](float dt) { manager->update(dt); });
    }
    return _instance;
}

// Unscheduling comes before the delete because the scheduled lambda holds a raw pointer to the
// manager. Calling this with no instance is harmless, and a later getInstance() builds a new
// manager with empty tables.
void AudioManager::deleteInstance() {
    if (_scheduler != nullptr) {
        _scheduler->unscheduleUpdate(_instance);
        _scheduler->release();
        _scheduler = nullptr;
    }
    delete _instance;
    _instance = nullptr;
}

std::string AudioManager::getAudioListFile() const { return _audioListFile; }

void AudioManager::setAudioListFile(const std::string& file) { _audioListFile = file; }

vq::TrackPlayer* AudioManager::trackPlayer() const { return vq::AudioSystem::getTrackPlayer(); }

vq::SimplePlayer* AudioManager::simplePlayer() const { return vq::AudioSystem::getSimplePlayer(); }

bool AudioManager::readAudioListFile(const std::string& path) {
    std::string text;
    if (!vq::FileUtils::getInstance()->getContents(path, text)) {
        vq::logWarning("%s is not found or read faild.", path.c_str());
        return false;
    }
    rapidjson::Document doc;
    if (!vq::json::parse(text, doc)) {
        vq::log("JSON error : %u", static_cast<unsigned>(doc.GetParseError()));
        return false;
    }
    if (!doc.IsObject()) {
        vq::log("%s: the audio list is not an object", path.c_str());
        return false;
    }
    vq::log("%s", text.c_str());
    // Cleared only after the text has parsed to an object, so a failed read keeps the old list,
    // while a good one leaves no keys of the old list behind.
    _bgmTable.clear();
    _seTable.clear();
    AudioList::readTable(doc, "BGM", path, _bgmTable);
    AudioList::readTable(doc, "SE", path, _seTable);
    // A non-empty path is also what switches on the table lookup in getFileName().
    setAudioListFile(path);
    return true;
}

// With "op" listed as "bgm/op", Android tries bgm/op.m4a, bgm/op.ogg and bgm/op.mp3, then
// bgm/op.wav. A key that is not in the table goes through the same steps as a file name.
std::string AudioManager::getFileName(AudioType type, const std::string& name) const {
    std::string file = name;
    if (!getAudioListFile().empty()) {
        const auto& table = type == AudioType::BGM ? _bgmTable : _seTable;
        auto it = table.find(name);
        if (it != table.end()) {
            file = it->second;
        }
    }
    vq::FileUtils* files = vq::FileUtils::getInstance();
    if (file.find('.') != std::string::npos) {
        if (files->isFileExist(file)) {
            return file;
        }
        // The list (or a script) names a file that is not there.
        vq::logWarning("file not found %s.", file.c_str());
        // Empty tells callers to give up: preloads and releases do nothing, and playBgm() returns
        // INVALID_AUDIO_ID before it stops the current music.
        return std::string();
    }
    std::string extension = ".wav";
    for (const std::string& candidate : extensionCandidates(targetPlatform())) {
        if (files->isFileExist(file + candidate)) {
            extension = candidate;
            break;
        }
    }
    // Confirms the ".wav" fallback, which the loop has not tested.
    if (files->isFileExist(file + extension)) {
        return file + extension;
    }
    vq::logWarning("file not found %s.", file.c_str());
    return file;
}

bool AudioManager::isSimpleAudioEngine(AudioType type, const std::string& file) const {
    return type == AudioType::SE && targetPlatform() == Platform::WINDOWS && lowerExtension(file) == ".wav";
}

bool AudioManager::isMobileDevice() const {
    const Platform platform = targetPlatform();
    return platform == Platform::ANDROID || platform == Platform::IPHONE || platform == Platform::IPAD;
}

void AudioManager::initVolume(float bgmVolume, float seVolume) {
    _bgmVolume = bgmVolume;
    _seVolume = seVolume;
}

// Fade steps pass store as false: with 0.5 stored, a fade-out takes the track to 0 and resumeBgm()
// can still return to 0.5.
void AudioManager::setBgmVolume(float volume, bool store) {
    if (_bgmId != INVALID_AUDIO_ID) {
        trackPlayer()->setVolume(_bgmId, volume);
    }
    if (store) {
        _bgmVolume = volume;
    }
}

float AudioManager::getBgmVolume() const { return _bgmVolume; }

void AudioManager::setSeVolume(float volume) {
    _seVolume = volume;
    if (!isMobileDevice()) {
        simplePlayer()->setEffectsVolume(volume);
    }
}

float AudioManager::getSeVolume() const { return _seVolume; }

// A preload decodes the whole sound: in a browser page, where it runs on the
// page's one thread, one sound a frame (runSlice). A sound played before its
// preload came is decoded when played, as without one.
void AudioManager::preloadBgm(const std::string& name) {
    const std::string file = getFileName(AudioType::BGM, name);
    if (!file.empty()) {
        // The lambda owns a copy of the file name and fetches the player when it runs, so it does
        // not depend on the manager still existing.
        vq::runSlice([file] { vq::AudioSystem::getTrackPlayer()->preload(file); });
    }
}

void AudioManager::preloadSe(const std::string& name) {
    const std::string file = getFileName(AudioType::SE, name);
    if (file.empty()) {
        return;
    }
    if (isSimpleAudioEngine(AudioType::SE, file)) {
        vq::runSlice([file] { vq::AudioSystem::getSimplePlayer()->preloadEffect(file); });
    } else {
        vq::runSlice([file] { vq::AudioSystem::getTrackPlayer()->preload(file); });
    }
}

void AudioManager::releaseSe(const std::string& name) {
    const std::string file = getFileName(AudioType::SE, name);
    if (file.empty()) {
        return;
    }
    // Must match the choice in preloadSe(), or the sound would be dropped from a player that never
    // loaded it.
    if (isSimpleAudioEngine(AudioType::SE, file)) {
        simplePlayer()->unloadEffect(file);
    } else {
        trackPlayer()->uncache(file);
    }
}

// Needs _bgmName still set, so stopBgmEngine() calls this before it clears the name.
void AudioManager::releaseBgm() {
    if (_bgmName.empty()) {
        return;
    }
    // The player caches files, and the stored name is usually a key.
    const std::string file = getFileName(AudioType::BGM, _bgmName);
    if (!file.empty()) {
        trackPlayer()->uncache(file);
    }
}

void AudioManager::releaseAll() { trackPlayer()->uncacheAll(); }

void AudioManager::endAudioEngine() {
    trackPlayer()->end();
    if (!isMobileDevice()) {
        simplePlayer()->end();
    }
}

int AudioManager::getSeChannelId(int channel) const {
    // Checked before the cast, which would turn -1 into a huge index.
    if (channel < 0 || channel >= SE_CHANNEL_COUNT) {
        return INVALID_AUDIO_ID;
    }
    return _seChannels[static_cast<size_t>(channel)];
}
