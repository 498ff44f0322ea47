#pragma once

#include <string>

// Which language the game shows, and the switch between them. The Japanese
// originals need no files; every other language is the PO catalog under
// assets/lang/<code>/ (see docs/translation.md).
namespace GameLanguage {

// "en" or "ja" for a code a player or a save may give ("EN", "ja_JP.UTF-8",
// "en-US"); empty for anything else.
std::string normalize(const std::string& code);
// The language of the system's locale: Japanese for a Japanese locale or none
// at all (the game is written in it), English for any other.
std::string fromLocale(const std::string& locale);
// The locale the system reports (LC_ALL, LC_MESSAGES, LANG, as the desktop
// and the browser build's environment carry it).
std::string systemLocale();
// The language of this run: the command line's, else the player's choice in
// the options (empty: none made), else the system's.
std::string choose(const std::string& commandLine, const std::string& saved, const std::string& locale);

// The folder below the assets root whose pictures stand in for the originals
// of the same name in `code` ("lang/en/"); "" for Japanese.
std::string pictureFolder(const std::string& code);
// Makes the file lookup look in pictureFolder(code) first.
void usePictures(const std::string& code);

// Reads the catalog of `code` and makes it the one shown; a running scene
// hears vq::Translation::EVENT_CHANGED and shows what is on screen again.
// An unknown code is Japanese (logged). Returns the code in force.
std::string apply(const std::string& code);

} // namespace GameLanguage
