#pragma once

// What the development part's two tutorials say and who says it, read from
// "data/tutorial.json" (docs/tutorial-data.md). Every step the file leaves
// out keeps the built-in text and spotlight, so a game without the file
// still teaches itself.

#include <map>
#include <string>

struct TutorialStep {
    std::string text;   // the balloon's text; "{norma}" and "{hero}" are filled in when shown
    std::string spot;   // the layout node the spotlight sits on ("" = none)
    std::string spotTo; // where a moving spotlight travels to and back from ("" = it stays)
};

struct TutorialScript {
    int speaker = 0; // character number of the member who speaks; 0 = the built-in figure
    std::map<int, TutorialStep> steps;
};

class TutorialData {
public:
    static constexpr const char* FILE_NAME = "data/tutorial.json";

    // The built-in tutorials only.
    TutorialData();
    // The built-in tutorials with what the file's text gives laid over them.
    // A file that is missing or unreadable is logged and leaves the defaults.
    void readFile(const char* file = FILE_NAME);
    void readText(const std::string& json, const char* context);

    // Tutorial 1 (chapter 1) or 2 (chapter 2); any other number is empty.
    const TutorialScript& script(int tutorial) const;
    // The step's text with its markers filled in.
    std::string text(int tutorial, int step, int norma, const std::string& heroName) const;
    const TutorialStep* step(int tutorial, int step) const;

private:
    std::map<int, TutorialScript> _scripts;
};
