// The tutorials' built-in texts and the data file laid over them.
#include "game/TutorialData.h"

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Translation.h"

#include <cstdlib>

namespace {

// Longer texts than this are no balloon's; they are cut off at a letter.
constexpr size_t kMaxText = 2000;

// The search goes on behind the inserted text, so a replacement that itself contains the marker is
// not replaced again. The marker must not be empty, since an empty one is found at every position.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Cuts a UTF-8 text to at most max bytes without splitting a letter.
std::string cutText(std::string text, size_t max) {
    if (text.size() <= max) {
        return text;
    }
    // The text is longer than max here, so text[max] exists. Bytes of the form 10xxxxxx continue a
    // letter; stepping back over them ends on the letter's first byte, which is cut off too. With
    // max 2000 and a three-byte letter at 1999 to 2001, end goes from 2000 to 1999 and the whole
    // letter is dropped.
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}

// The keys set here decide what a data file can change, because readText looks tutorials and steps
// up and adds none. Tutorial 1 has no entries for steps 3 to 5, so step() gives nullptr for them.
std::map<int, TutorialScript> builtIn() {
    std::map<int, TutorialScript> scripts;
    TutorialScript& first = scripts[1];
    first.steps[1] = {"よし。\nじゃあ早速、開発を始めよう。\n\nまずは、俺たちにタスク(仕事)を割り振って欲しい。", "", ""};
    first.steps[2] = {"自分の机にタスクがあるだろ？\n\nそれを俺たちに渡してくれればいい。\n\n早速、やってみてくれ。",
                      "SpriteTask", "PanelChar6"};
    first.steps[6] = {"その調子だ。\n\n渡されたタスクは俺たちが消化していく。\n\nこれを全員分、必要なノルマの数だけ繰り返していけばいい。",
                      "", ""};
    first.steps[7] = {"部員のノルマと状況を知るにはココを見てくれ。", "PanelChar6/TextCharNorma", ""};
    first.steps[8] = {"左がタスク消化数。\n\n右がノルマ達成に必要なタスク数だ。\n\n今回は全員が{norma}個のタスクを消化すれば、ノルマ達成になる。",
                      "", ""};
    first.steps[9] = {"部員がタスクを消化している間、他のことでもして待っていればいいよ。\n\n ……えっ、他に何かすることはないかって？",
                      "", ""};
    first.steps[10] = {"そうだな……。\n\n自分の机にもキーボードがあるだろ？\n\nそれで仕事をしていれば、早く進むんじゃないか？",
                       "SpriteKeyboard", ""};
    first.steps[11] = {"まぁ、わからないことがあればヘルプを見てくれればいいさ。\n\nじゃあ、頼んだぜ。部長さん。", "", ""};
    TutorialScript& second = scripts[2];
    second.steps[1] = {"お疲れ。エナジードリンクを買ってきたぜ。\n\nこれを飲めば、ゼッコーチョーになるって聞いたんだ。", "", ""};
    second.steps[2] = {"使い方は、そこのドリンクのボタンを押して……", "ButtonDrink", ""};
    second.steps[3] = {"この状態でタスクと一緒に部員へ渡してやればいい。\n\n渡された部員だけじゃなく、自分もゼッコーチョーになるぞ！",
                       "SpriteTask", ""};
    second.steps[4] = {"ただし、ドリンクの数には限りがある。\n\nここぞという時に、うまく使ってくれよな。", "TextHeroDrink", ""};
    return scripts;
}

} // namespace

TutorialData::TutorialData() : _scripts(builtIn()) {}

void TutorialData::readFile(const char* file) {
    std::string json;
    if (!vq::FileUtils::getInstance()->isFileExist(file) || !vq::FileUtils::getInstance()->getContents(file, json)) {
        vq::log("%s is not found; the tutorials keep their built-in texts.", file);
        return;
    }
    readText(json, file);
}

// Changes the scripts in place, entry by entry: what was read before a skipped entry stays, and a
// second call lays its values over those of the first.
void TutorialData::readText(const std::string& json, const char* context) {
    rapidjson::Document doc;
    if (!vq::json::parse(json, doc) || !doc.IsObject()) {
        vq::log("%s is not a JSON object; the tutorials keep their built-in texts.", context);
        return;
    }
    const rapidjson::Value* tutorials = vq::json::readObject(doc, "Tutorials", context);
    if (!tutorials) {
        vq::log("%s has no \"Tutorials\"; the tutorials keep their built-in texts.", context);
        return;
    }
    for (auto entry = tutorials->MemberBegin(); entry != tutorials->MemberEnd(); ++entry) {
        const std::string name = entry->name.GetString();
        // atoi gives 0 for a name that is no number and ignores what follows the digits, so the
        // number is turned back into text and compared: "01" and "1x" both find tutorial 1 but
        // differ from "1" and are skipped.
        const auto found = _scripts.find(std::atoi(name.c_str()));
        if (found == _scripts.end() || std::to_string(found->first) != name || !entry->value.IsObject()) {
            vq::log("%s: tutorial \"%s\" is not one of \"1\" and \"2\"; it is skipped.", context, name.c_str());
            continue;
        }
        TutorialScript& script = found->second;
        const std::string where = std::string(context) + " tutorial " + name;
        vq::json::readInt(entry->value, "Speaker", script.speaker, where.c_str());
        // The speaker has been read by now, so an entry without steps can still change who speaks.
        const rapidjson::Value* steps = vq::json::readObject(entry->value, "Steps", where.c_str());
        if (!steps) {
            continue;
        }
        for (auto item = steps->MemberBegin(); item != steps->MemberEnd(); ++item) {
            const std::string stepName = item->name.GetString();
            // Step names pass the same round trip through a number as the tutorial names above.
            const auto known = script.steps.find(std::atoi(stepName.c_str()));
            if (known == script.steps.end() || std::to_string(known->first) != stepName || !item->value.IsObject()) {
                vq::log("%s: step \"%s\" has no balloon; it is skipped.", where.c_str(), stepName.c_str());
                continue;
            }
            TutorialStep& step = known->second;
            const std::string at = where + " step " + stepName;
            if (vq::json::readString(item->value, "Text", step.text, at.c_str())) {
                // The limit counts bytes, not letters: at three bytes for a Japanese letter, 2000
                // bytes hold 666 of them.
                step.text = cutText(step.text, kMaxText);
            }
            vq::json::readString(item->value, "Spot", step.spot, at.c_str());
            vq::json::readString(item->value, "SpotTo", step.spotTo, at.c_str());
        }
    }
}

const TutorialScript& TutorialData::script(int tutorial) const {
    // The method returns a reference, so the empty script must outlive the call; one static object
    // serves all unknown numbers.
    static const TutorialScript kNone;
    const auto it = _scripts.find(tutorial);
    return it == _scripts.end() ? kNone : it->second;
}

// An unknown tutorial goes through the empty script and so ends in nullptr as well. The pointer
// leads into _scripts and must not be used after this object is gone.
const TutorialStep* TutorialData::step(int tutorial, int step) const {
    const TutorialScript& s = script(tutorial);
    const auto it = s.steps.find(step);
    return it == s.steps.end() ? nullptr : &it->second;
}

std::string TutorialData::text(int tutorial, int stepNo, int norma, const std::string& heroName) const {
    const TutorialStep* found = step(tutorial, stepNo);
    if (!found) {
        return "";
    }
    // Translation comes before the markers are filled in, so vq::tr is given the text with
    // "{norma}" still in it and not a different string for each number.
    std::string text = vq::tr(found->text);
    replaceAll(text, "{norma}", std::to_string(norma));
    // The name goes in last, so a "{norma}" inside it is shown as it stands.
    replaceAll(text, "{hero}", heroName);
    return text;
}
