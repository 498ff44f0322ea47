// Reading the three master data files into the registry's tables.

#include "foundation/GameManager.h"

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"

namespace {

// Holds the listener outside any registry instance. Returning a reference lets the setter replace
// it and readCharactersFile call it through the same function.
GameManager::CharacterListListener& characterListListener() {
    static GameManager::CharacterListListener listener;
    return listener;
}

constexpr const char* kCharactersFile = "data/characters.json";
constexpr const char* kSettingsFile = "data/settings.json";
constexpr const char* kAwardsFile = "data/awards.json";
// Chapter keys carry two digits, so 99 is the highest number the settings loop asks for.
constexpr int kMaxChapterKey = 99;

// Reads and parses a data file. False when the text is missing or not JSON.
bool loadDocument(const char* file, rapidjson::Document& doc) {
    std::string text;
    // A missing file and a malformed one both end in false, but each leaves its own log line,
    // which tells the two apart.
    if (!vq::FileUtils::getInstance()->getContents(file, text)) {
        vq::logWarning("%s is not found or read faild.", file);
        return false;
    }
    if (!vq::json::parse(text, doc)) {
        vq::log("JSON解析エラー:%u", static_cast<unsigned>(doc.GetParseError()));
        return false;
    }
    return true;
}

// Appends the integers of an array member; other values are logged and skipped.
template <typename Int>
void appendIntArray(const rapidjson::Value& obj, const char* key, std::vector<Int>& out, const std::string& context) {
    // A null result covers a member that cannot be used as an array; out is then left as it was.
    const rapidjson::Value* array = vq::json::readArray(obj, key, context.c_str());
    if (!array) {
        return;
    }
    for (rapidjson::SizeType i = 0; i < array->Size(); ++i) {
        const rapidjson::Value& item = (*array)[i];
        // Skipped values leave no gap: [10, "x", 30] appends 10 and 30, so 30 moves to the second
        // place. This matters for lists read by position, such as the quota per chapter. Values
        // are added behind whatever out already holds.
        if (item.IsInt()) {
            out.push_back(static_cast<Int>(item.GetInt()));
        } else {
            vq::log("%s: \"%s\"[%u] is not an integer", context.c_str(), key, static_cast<unsigned>(i));
        }
    }
}

// The setter runs only after a successful read, so a missing or unreadable key leaves the record's
// own default in place. The context text serves the log messages.
template <typename Setter>
void readIntField(const rapidjson::Value& obj, const char* key, const std::string& context, Setter set) {
    int value = 0;
    if (vq::json::readInt(obj, key, value, context.c_str())) {
        set(value);
    }
}

// Works like readIntField, but hands the string over by move, so setters take it by value and move
// it on.
template <typename Setter>
void readStringField(const rapidjson::Value& obj, const char* key, const std::string& context, Setter set) {
    std::string value;
    if (vq::json::readString(obj, key, value, context.c_str())) {
        set(std::move(value));
    }
}

// Fills one chapter from its settings entry. The two helpers take a pointer to member, so each
// line below pairs one JSON key with one field; adding a field means adding one such line. Keys
// that are absent leave the field untouched.
void readChapter(const rapidjson::Value& entry, ChapterData* chapter, const std::string& context) {
    auto intField = [&](const char* key, int ChapterData::*field) {
        readIntField(entry, key, context, [&](int v) { chapter->*field = v; });
    };
    auto stringField = [&](const char* key, std::string ChapterData::*field) {
        readStringField(entry, key, context, [&](std::string v) { chapter->*field = std::move(v); });
    };
    intField("ChapterNo", &ChapterData::chapterNo);
    stringField("Name", &ChapterData::name);
    stringField("Title", &ChapterData::title);
    intField("FirstNo", &ChapterData::firstNo);
    stringField("FirstImage", &ChapterData::firstImage);
    intField("FirstSceneNo", &ChapterData::firstSceneNo);
    intField("First2No", &ChapterData::first2No);
    stringField("First2Image", &ChapterData::first2Image);
    intField("First2SceneNo", &ChapterData::first2SceneNo);
    intField("GameNo", &ChapterData::gameNo);
    stringField("GameImage", &ChapterData::gameImage);
    intField("Game2No", &ChapterData::game2No);
    stringField("Game2Image", &ChapterData::game2Image);
    intField("SecondNo", &ChapterData::secondNo);
    stringField("SecondImage", &ChapterData::secondImage);
    intField("SecondSceneNo", &ChapterData::secondSceneNo);
    intField("Second2No", &ChapterData::second2No);
    stringField("Second2Image", &ChapterData::second2Image);
    intField("Second2SceneNo", &ChapterData::second2SceneNo);
    appendIntArray(entry, "EndNo", chapter->_endNoList, context);
}

// The result is always one of the two codes the award texts use: Japanese gives "ja", while every
// other language, and a run without an application object, gives "en".
const char* deviceLanguage() {
    const vq::Application* app = vq::Application::getInstance();
    return app && app->getCurrentLanguage() == vq::Application::LanguageType::JAPANESE ? "ja" : "en";
}

} // namespace

void GameManager::setCharacterListListener(CharacterListListener listener) {
    characterListListener() = std::move(listener);
}

// Returns false only if loadDocument fails. A root that is not an object, or one without a usable
// "Characters" array, counts as read and leaves the table unchanged. A bad entry is logged and
// skipped without stopping the rest.
bool GameManager::readCharactersFile() {
    rapidjson::Document doc;
    if (!loadDocument(kCharactersFile, doc)) {
        return false;
    }
    if (!doc.IsObject()) {
        return true;
    }
    const rapidjson::Value* characters = vq::json::readArray(doc, "Characters", kCharactersFile);
    if (!characters) {
        return true;
    }
    int loaded = 0;
    for (rapidjson::SizeType i = 0; i < characters->Size(); ++i) {
        const rapidjson::Value& entry = (*characters)[i];
        const std::string context = vq::StringUtils::format("%s Characters[%u]", kCharactersFile, static_cast<unsigned>(i));
        if (!entry.IsObject()) {
            vq::log("%s is not an object", context.c_str());
            continue;
        }
        // A fresh record is made for every entry, so pointers to a record from an earlier reading
        // do not see the new values; holders of the table need the listener call below.
        vq::RefPtr<CharacterData> member = CharacterData::create();
        readIntField(entry, "No", context, [&](int v) { member->setNo(v); });
        readStringField(entry, "Name", context, [&](std::string v) { member->setName(std::move(v)); });
        readStringField(entry, "FullName", context, [&](std::string v) { member->setFullName(std::move(v)); });
        readStringField(entry, "Voice", context, [&](std::string v) { member->setVoice(std::move(v)); });
        readStringField(entry, "BaseColor", context, [&](std::string v) { member->setBaseColor(std::move(v)); });
        // A later record with the same number replaces the earlier one.
        _characterList[member->getNo()] = member;
        ++loaded;
    }
    // With no record loaded the listener is not called, so it keeps whatever table it was given
    // before.
    if (loaded > 0 && characterListListener()) {
        // The story's parser shares these records, so a renamed hero shows at once.
        characterListListener()(_characterList);
    }
    return true;
}

// Must run after readCharactersFile, because the experience tables are written into existing
// character records, and before readAwardsFile, which depends on the language list filled here.
// Sections are independent: a missing one does not keep the later ones from being read.
bool GameManager::readSettingsFile() {
    rapidjson::Document doc;
    if (!loadDocument(kSettingsFile, doc)) {
        return false;
    }
    if (!doc.IsObject()) {
        return true;
    }
    const rapidjson::Value* settings = vq::json::readObject(doc, "Settings", kSettingsFile);
    if (!settings) {
        return true;
    }
    const std::string context = kSettingsFile;

    if (const rapidjson::Value* share = vq::json::readObject(*settings, "Share", kSettingsFile)) {
        const std::string shareContext = context + " Share";
        readStringField(*share, "Context", shareContext, [&](std::string v) { setShareContext(std::move(v)); });
        readStringField(*share, "Footer", shareContext, [&](std::string v) { setShareFooter(std::move(v)); });
    }

    // The hero's table is appended straight into the record, so character 1 has to exist by now;
    // otherwise the table is dropped with a log line.
    if (CharacterData* hero = getCharacter(1)) {
        appendIntArray(*settings, "HeroExpTable", hero->ExpTable, context);
    } else if (vq::json::member(*settings, "HeroExpTable")) {
        vq::log("%s: \"HeroExpTable\" has no hero (character 1) to go to", kSettingsFile);
    }
    // The shared table is read once into a local and then assigned, which replaces what a member
    // had before.
    std::vector<int32_t> memberTable;
    appendIntArray(*settings, "MemberExpTable", memberTable, context);
    // Members are numbered 1..n; each one but the hero gets its own copy.
    const int memberCount = static_cast<int>(_characterList.size());
    // The bound is the number of records, so this relies on numbering without gaps: with members
    // 1, 2 and 3 the loop visits 1 to 3 and fills 2 and 3. A number with no record is skipped.
    for (int no = 1; no <= memberCount; ++no) {
        CharacterData* member = getCharacter(no);
        if (member && member->getNo() != 1) {
            member->ExpTable = memberTable;
        }
    }

    appendIntArray(*settings, "GameNormaCnt", _gameNormaList, context);

    // Cleared first so that a second reading does not list a language twice. An empty list
    // afterwards means no restriction, which is also the outcome when "Languages" is absent or not
    // a list.
    _textLanguages.clear();
    if (const rapidjson::Value* languages = vq::json::member(*settings, "Languages")) {
        if (languages->IsArray()) {
            for (const rapidjson::Value& code : languages->GetArray()) {
                // Only these two codes are accepted because readAwardsFile stores texts for just
                // these two. Order matters: the first accepted code becomes the fallback in
                // getTextLanguage.
                if (code.IsString() && (std::string(code.GetString()) == "ja" || std::string(code.GetString()) == "en")) {
                    _textLanguages.emplace_back(code.GetString());
                } else {
                    vq::log("%s: \"Languages\" lists %s, not \"ja\" or \"en\"; it is left out", kSettingsFile,
                            code.IsString() ? code.GetString() : "a value that is no text");
                }
            }
        } else {
            vq::log("%s: \"Languages\" is not a list; the device's language is used", kSettingsFile);
        }
    }

    for (int key = 0; key <= kMaxChapterKey; ++key) {
        // Padding makes key 7 "Chapter07"; an entry written as "Chapter7" would not be found. Gaps
        // between chapters are allowed.
        const std::string name = vq::StringUtils::format("Chapter%02d", key);
        const rapidjson::Value* entry = vq::json::readObject(*settings, name.c_str(), kSettingsFile);
        if (!entry) {
            continue;
        }
        vq::RefPtr<ChapterData> chapter = ChapterData::create();
        readChapter(*entry, chapter, context + " " + name);
        // Stored under the key's number, whatever "ChapterNo" says.
        _chapterList[key] = chapter;
    }
    return true;
}

bool GameManager::readAwardsFile() {
    rapidjson::Document doc;
    if (!loadDocument(kAwardsFile, doc)) {
        return false;
    }
    if (!doc.IsObject()) {
        return true;
    }
    // Looked up without readArray because here a missing or wrong "Awards" is a failure of the
    // whole reading, not an empty result.
    const rapidjson::Value* awards = vq::json::member(doc, "Awards");
    if (!awards || !awards->IsArray()) {
        vq::log("JSON解析エラー:Awardsが配列ではありません");
        return false;
    }
    const std::string language = getTextLanguage();
    // This pointer refers to the buffer inside language, so that string must stay alive and
    // unchanged throughout the loop.
    const char* nameKey = language.c_str();
    // For "ja" the name is read from key "ja" and the description from "ja-desc".
    const std::string descriptionKey = language + "-desc";
    for (rapidjson::SizeType i = 0; i < awards->Size(); ++i) {
        const rapidjson::Value& entry = (*awards)[i];
        const std::string context = vq::StringUtils::format("%s Awards[%u]", kAwardsFile, static_cast<unsigned>(i));
        if (!entry.IsObject()) {
            vq::log("%s is not an object", context.c_str());
            continue;
        }
        vq::RefPtr<AwardData> award = AwardData::create();
        readIntField(entry, "No", context, [&](int v) { award->no = v; });
        readIntField(entry, "State", context,
                     [&](int v) { award->state = static_cast<AwardData::AwardStateType>(v); });
        // These two reads set the texts shown right away; the loop below stores the texts per
        // language for useLanguage to pick from later.
        readStringField(entry, nameKey, context, [&](std::string v) { award->name = std::move(v); });
        readStringField(entry, descriptionKey.c_str(), context,
                        [&](std::string v) { award->description = std::move(v); });
        // The texts of every language the game is complete in, so that the
        // awards follow the player's language when it changes.
        for (const char* other : {"ja", "en"}) {
            const bool listed = _textLanguages.empty() ||
                                std::find(_textLanguages.begin(), _textLanguages.end(), other) != _textLanguages.end();
            const std::string otherDescription = std::string(other) + "-desc";
            std::string name;
            std::string description;
            // A language is stored only if its name can be read. A missing description does not
            // prevent that and is stored empty.
            if (listed && vq::json::readString(entry, other, name, context.c_str())) {
                vq::json::readString(entry, otherDescription.c_str(), description, context.c_str());
                award->setTexts(other, std::move(name), std::move(description));
            }
        }
        // The number is the key, so of two entries with the same "No" the later one stays.
        _awardList[award->no] = award;
    }
    return true;
}

void GameManager::useTextLanguage(const std::string& language) {
    // Stored before the call below, since getTextLanguage reads it. The wish is kept even if the
    // game is not complete in that language, so shown may differ from it.
    _shownLanguage = language;
    const std::string shown = getTextLanguage();
    for (auto& [no, award] : _awardList) {
        if (award) {
            award->useLanguage(shown);
        }
    }
}

std::string GameManager::getTextLanguage() const {
    // The language the player chose once one is in force; before that, the device's.
    const std::string device = _shownLanguage.empty() ? std::string(deviceLanguage()) : _shownLanguage;
    // With only "ja" listed and a device set to "en", the test fails and "ja" is returned; with no
    // list at all, "en" goes through unchanged.
    if (_textLanguages.empty() ||
        std::find(_textLanguages.begin(), _textLanguages.end(), device) != _textLanguages.end()) {
        return device;
    }
    return _textLanguages.front();
}
