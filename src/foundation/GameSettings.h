#pragma once

#include <string>

// Build constants read across the game. The holder itself carries no data;
// it exists so that the settings follow the same singleton pattern as the
// other services.
class GameSettings {
public:
    enum GAMEAPP_TYPE {
        GAMEAPP_SELF = 0,    // this game
        GAMEAPP_SIBLING = 1, // the maker's sibling game
    };

    static GameSettings* getInstance();
    static void deleteInstance();

    // Written as "GameVersion" into the common save.
    static const int GAME_VERSION;
    // Version label of the title screen.
    static const std::string GAME_VERSION_STR;
    // Rewarded-video rule of the development game.
    static const int REWARD_VIEW_TASK;
    static const int REWARD_VIEW_MINUTE;
    // 1 switches test behaviour on (first part 901, scene loading shortcuts).
    // Nothing in the game changes it; tests may.
    static int TEST_MODE;
    // Password of the save archives: the build setting VELQUOR_CRYPT_KEY, or the
    // environment variable of the same name when it is set and not empty.
    // Never log or show it.
    static const std::string CRYPT_KEY;

    // The store link of this game or of the sibling game for the running
    // platform; "" on platforms without a store.
    static std::string getOtherAppStoreURL(GAMEAPP_TYPE type);

private:
    GameSettings() = default;
    static GameSettings* _instance;
};
