#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vq {
class Scheduler;
class TrackPlayer;
class SimplePlayer;
} // namespace vq

// Music (BGM), sound effects (SE) and the per-letter voices of the message
// display, named by the short keys of the audio list "data/audio.json".
// Music fades are stepped every frame by the director's scheduler; the stored
// volumes never move with a fade, only the volume applied to the track does.
// Main thread only.
class AudioManager {
public:
    // Which table of the audio list a key is looked up in. Voices play as SE.
    enum class AudioType { BGM = 0, SE = 1 };

    enum FadeState {
        FADE_NONE = 0,
        FADE_IN_PLAY = 1,    // fade in after play
        FADE_OUT_STOP = 2,   // fade out, then stop
        FADE_IN_RESUME = 3,  // fade in after resume
        FADE_OUT_PAUSE = 4,  // fade out, then pause
    };

    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr int SE_CHANNEL_COUNT = 8;
    // The key the per-frame fade step is scheduled under.
    static constexpr const char* UPDATE_KEY = "AudioManager::update";

    // Creates the manager on first use, retains the director's scheduler and
    // schedules update() every frame.
    static AudioManager* getInstance();
    // Told the key of each music that starts (not again while the same one
    // goes on or loops), for whoever keeps which tracks the player has heard.
    // Kept across deleteInstance(); an empty function stops the telling.
    using MusicStartedListener = std::function<void(const std::string& key)>;
    static void setMusicStartedListener(MusicStartedListener listener);
    static void deleteInstance();

    virtual ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Virtual operations.
    virtual std::string getAudioListFile() const;
    virtual void setAudioListFile(const std::string& file);
    // One fade step; does nothing unless a fade runs.
    virtual void update(float dt);

    // Reads the audio list ("data/audio.json" at launch). A JSON error logs
    // "JSON error : %u" and leaves the tables as they were (empty at launch).
    bool readAudioListFile(const std::string& path);

    // Resolves a key (or a file name) to a playable file: the table's file,
    // then the platform's extension candidates. "" for a named file with an
    // extension that does not exist; the bare name (logged "file not found %s.")
    // when no candidate exists.
    std::string getFileName(AudioType type, const std::string& name) const;
    // True only on the Windows desktop for effect files ending in ".wav".
    bool isSimpleAudioEngine(AudioType type, const std::string& file) const;
    // Android, iPhone and iPad.
    bool isMobileDevice() const;

    // Stores both volumes without touching the players.
    void initVolume(float bgmVolume, float seVolume);

    // Music. The same music that is already playing is not restarted; a new
    // one stops the old one at once. A fade time of 0 starts at the volume given.
    int playBgm(const std::string& name, float fadeTime, bool loop, float volume);
    int playBgm(const std::string& name, float fadeTime, bool loop); // at the stored BGM volume
    void stopBgm(float fadeTime, bool release);
    void pauseBgm(float fadeTime);
    void resumeBgm(float fadeTime);
    bool isPlayingBgm() const;
    // Applies the volume to the current music; stores it when store is true.
    void setBgmVolume(float volume, bool store);
    float getBgmVolume() const;
    // Stores the effects volume (and sets the simple player's except on phones).
    void setSeVolume(float volume);
    float getSeVolume() const;

    void preloadBgm(const std::string& name);
    void preloadSe(const std::string& name);
    void releaseSe(const std::string& name);
    void releaseBgm();
    void releaseAll();

    // Effects. A channel 0..7 stops the effect last played on it; any other
    // channel (-1) lets effects overlap. Returns the effect's id or -1.
    int playSe(const std::string& name, int channel, bool loop, float volume);
    int playSe(const std::string& name, int channel);             // no loop, SE volume
    int playSe(const std::string& name, bool loop, float volume); // channel -1
    int playSe(const std::string& name, bool loop);               // channel -1, SE volume
    void stopSe(int id);

    void endAudioEngine();
    // The immediate forms the fades end with.
    void pauseBgmEngine();
    void stopBgmEngine(bool release);

    // State, for callers that show it and for tests.
    int getBgmId() const { return _bgmId; }
    const std::string& getBgmName() const { return _bgmName; }
    int getFadeState() const { return _fadeState; }
    // The volume the fade currently applies.
    float getCurrentVolume() const { return _currentVolume; }
    int getSeChannelId(int channel) const;
    const std::map<std::string, std::string>& getBgmTable() const { return _bgmTable; }
    const std::map<std::string, std::string>& getSeTable() const { return _seTable; }

protected:
    static MusicStartedListener& musicStartedListener();
    AudioManager();

    vq::TrackPlayer* trackPlayer() const;
    vq::SimplePlayer* simplePlayer() const;
    // The volume the music sounds at now (the stored one when there is none).
    float appliedBgmVolume() const;
    // A looping track that still ends (a player that cannot loop by itself)
    // starts again with the same key and volume.
    void restartWhenFinished(int id, const std::string& name, float volume);
    // Turns a fade towards a pause back towards `volume` (at once for 0 s).
    void keepFadingMusic(float fadeTime, float volume);

    static AudioManager* _instance;
    static vq::Scheduler* _scheduler;

    std::map<std::string, std::string> _bgmTable;
    std::map<std::string, std::string> _seTable;
    std::array<int, SE_CHANNEL_COUNT> _seChannels;
    int _bgmId = INVALID_AUDIO_ID;
    std::string _bgmName;
    std::string _audioListFile;
    float _bgmVolume = 0.5f;
    float _seVolume = 0.6f;
    int _fadeState = FADE_NONE;
    float _fadeStartVolume = 0.0f;
    float _fadeTargetVolume = 0.0f;
    float _currentVolume = 0.0f;
    float _fadeTime = 0.0f;
    bool _releaseOnStop = true;
    // Lets a finish callback that outlives the manager see that it is gone.
    std::shared_ptr<AudioManager*> _alive;
};
