// The development screen's layout "GameScene.csb" and the clear layer
// "layers/GameClearLayer.csb", written from the same numbers the pictures
// are drawn with.
#include "GameArt.h"

#include "../art-kit/LayoutText.h"

#include <sstream>
#include <vector>

namespace gameart {

namespace {

// Builds the texts of two layouts and writes them below the assets folder. Helpers turn names,
// picture paths and numbers into strings of keys, node() packs such a string with its children
// into a tree, and gameScene() and clearLayer() pass the finished tree through layout() to
// makeLayouts(), which saves it. Positions count from the lower left of the parent, so a larger y
// is higher up. Sizes here repeat those of the pictures in Parts.cpp, so the two have to change
// together.
constexpr const char* kFont = "fonts/PixelMplus12-Regular.ttf";
constexpr const char* kParts = "images/parts/game/";

using N = art::LayoutNode;

std::string part(const char* file) { return std::string(kParts) + file; }

std::string q(const std::string& s) { return art::quoted(s); }

// The stream keeps a half and drops needless zeros: 110 and 747.5 give "[110, 747.5]", where
// std::to_string would write 110.000000.
std::string xy(float x, float y) {
    std::ostringstream o;
    o << "[" << x << ", " << y << "]";
    return o.str();
}

// The extra text is pasted as it stands, so it must be finished key and value pairs, strings
// quoted, with no comma at either end. An empty name or extra is skipped together with its comma,
// as for PanelCharacters, which has no extra.
N node(const std::string& type, const std::string& name, const std::string& extra, std::vector<N> children = {}) {
    std::string keys = "\"type\": " + q(type);
    if (!name.empty()) {
        keys += ", \"name\": " + q(name);
    }
    if (!extra.empty()) {
        keys += ", " + extra;
    }
    return {keys, std::move(children)};
}

N sprite(const std::string& name, const std::string& image, float x, float y, const std::string& extra = "") {
    return node("Sprite", name,
                "\"image\": " + q(image) + ", \"position\": " + xy(x, y) + (extra.empty() ? "" : ", " + extra));
}

N button(const std::string& name, const std::string& image, float x, float y, const std::string& extra = "") {
    return node("Button", name,
                "\"normal\": " + q(image) + ", \"position\": " + xy(x, y) + (extra.empty() ? "" : ", " + extra));
}

// The anchor is raw text such as [1, 0.5] and says which point of the words stays at (x, y) when
// they change. The size is cut to a whole number.
N text(const std::string& name, const std::string& value, float size, float x, float y, const std::string& anchor,
       const std::string& extra = "") {
    return node("Text", name,
                "\"text\": " + q(value) + ", \"font\": " + q(kFont) + ", \"fontSize\": " + std::to_string(int(size)) +
                    ", \"position\": " + xy(x, y) + ", \"anchor\": " + anchor + (extra.empty() ? "" : ", " + extra));
}

std::string layout(const std::string& comment, const N& root, const std::string& timeline = "") {
    return art::layoutText(comment, root, timeline);
}

// A member panel with its lower-left corner at (x, y); anchored at its
// centre, so that the pick's zoom grows it evenly.
N memberPanel(int no, float x, float y) {
    // Half of 180 x 175 is added to get from the corner to the centre: memberPanel(3, 20, 660) is
    // placed at [110, 747.5]. The tag carries the member's number.
    return node("Panel", "PanelChar" + std::to_string(no),
                "\"tag\": " + std::to_string(no) + ", \"position\": " + xy(x + 90, y + 87.5f) +
                    ", \"anchor\": [0.5, 0.5], \"size\": [180, 175], \"backgroundImage\": " +
                    q(part("game_charwin.png")));
}

// Stacks the screen in bands that don't overlap: header 1064 to 1136, menu 994 to 1058, status 928
// to 984, member panels 460 to 835, desk 230 to 430, keyboard 40 to 210. A band that grows needs
// its neighbours moved.
std::string gameScene() {
    N root = node("Node", "GameScene", "\"size\": [640, 1136]");
    root.children.push_back(node("Panel", "PanelBg", "\"size\": [640, 1136]"));
    root.children.push_back(node("Node", "PanelHeader", "\"position\": [0, 1064], \"size\": [640, 72]",
                                 {sprite("SpriteHeader", part("game_header.png"), 320, 36),
                                  text("TextChapter", "", 28, 18, 36, "[0, 0.5]"),
                                  text("TextTitle", "", 26, 622, 36, "[1, 0.5]")}));
    root.children.push_back(node("Panel", "PanelMenu", "\"position\": [0, 994], \"size\": [640, 64]",
                                 {button("ButtonShare", part("game_btn_share.png"), 84, 32),
                                  button("ButtonAwards", part("game_btn_awards.png"), 241, 32),
                                  button("ButtonHelp", part("game_btn_help.png"), 398, 32),
                                  button("ButtonChapter", part("game_btn_chapter.png"), 555, 32)}));
    // The 304 wide gauge back and the 300 wide bar share one centre, which leaves a rim of 2. Both
    // counts are held at their right end, so more digits grow to the left.
    root.children.push_back(node("Node", "PanelStatus", "\"position\": [20, 928], \"size\": [600, 56]",
                                 {sprite("SpriteStatus", part("game_status.png"), 300, 28),
                                  sprite("SpriteGageTaskBack", part("game_gage_task_bg.png"), 320, 28),
                                  node("LoadingBar", "ProgressGageTask",
                                       "\"image\": " + q(part("game_gage_task.png")) +
                                           ", \"position\": [320, 28], \"percent\": 0"),
                                  text("TextTotalClearedTask", "  0", 30, 528, 28, "[1, 0.5]"),
                                  text("TextTotalNorma", "/  0", 30, 592, 28, "[1, 0.5]")}));
    // Steps of 210 and 200 leave gaps of 30 and 25 between panels. Member 1 gets no panel, and the
    // sixth cell, at (440, 460), is taken by PanelClearNext.
    root.children.push_back(node("Node", "PanelCharacters", "",
                                 {memberPanel(3, 20, 660), memberPanel(4, 230, 660), memberPanel(5, 440, 660),
                                  memberPanel(6, 20, 460), memberPanel(2, 230, 460)}));
    root.children.push_back(node("Node", "PanelClearNext", "\"position\": [440, 460], \"size\": [180, 175]",
                                 {button("ButtonClearNext", part("game_btn_next.png"), 90, 62),
                                  sprite("SpriteNextBalloon", part("game_balloon_next.png"), 90, 138)}));
    root.children.push_back(node("Node", "PanelSupport", "\"position\": [0, 40], \"size\": [640, 170]",
                                 {sprite("SpriteKeyboard", part("game_keyboard.png"), 320, 85),
                                  button("ButtonKata", part("game_btn_kata.png"), 200, 85, "\"pressedZoom\": 0"),
                                  button("ButtonTan", part("game_btn_tan.png"), 470, 85, "\"pressedZoom\": 0")}));
    // The desk covers x 160 to 480 and y 230 to 430, and its children count from that corner. The
    // task count ends at 118 and the maximum starts at 146, so both grow away from the slash at
    // 132.
    root.children.push_back(node(
        "Panel", "PanelTasks",
        "\"position\": [320, 330], \"anchor\": [0.5, 0.5], \"size\": [320, 200], \"backgroundImage\": " +
            q(part("game_desk.png")),
        {sprite("SpriteTaskBack", part("game_task_back.png"), 166, 104),
         text("TextHeroTaskLabel", "タスク", 20, 150, 178, "[0.5, 0.5]"),
         text("TextHeroTask", "0", 30, 118, 150, "[1, 0.5]"), text("TextHeroBar", "/", 30, 132, 150, "[0.5, 0.5]"),
         text("TextHeroMaxTask", "6", 30, 146, 150, "[0, 0.5]"),
         button("ButtonDrink", part("game_button_drink.png"), 275, 150),
         text("TextHeroDrink", "x 0", 22, 275, 106, "[0.5, 0.5]"),
         text("TextHeroLv", "Lv: 1", 26, 312, 8, "[1, 0]")}));
    // A child of the root, so placed in screen units. SpriteTaskBack lands at (160 + 166, 230 +
    // 104) = (326, 334) and so peeps out 6 to the right and 4 up. The zOrder stays below the
    // tutorial's 50.
    root.children.push_back(sprite("SpriteTask", part("game_task_normal.png"), 320, 330, "\"zOrder\": 5"));
    root.children.push_back(node("Node", "PanelVideo", "\"position\": [482, 230], \"size\": [150, 200]",
                                 {button("ButtonVideo", part("game_btn_video.png"), 75, 100),
                                  sprite("SpriteVideoBalloon", part("game_balloon_video.png"), 75, 170)}));
    root.children.push_back(button("ButtonSave", part("game_btn_debug.png"), 60, 250, "\"visible\": false"));
    root.children.push_back(node("Panel", "PanelDebug", "\"position\": [10, 230], \"size\": [140, 160]",
                                 {button("ButtonDrinkPlus", part("game_btn_debug.png"), 70, 130, "\"title\": \"+Drink\""),
                                  button("ButtonTaskPlus", part("game_btn_debug.png"), 70, 80, "\"title\": \"+Task\""),
                                  button("ButtonTimePlus", part("game_btn_debug.png"), 70, 30, "\"title\": \"+100s\"")}));
    // Starts hidden, and so do the spot, the speaker and the balloon inside it. Showing this panel
    // alone gives only the darkened screen; each of the others has to be turned on as well.
    N tutorial = node("Panel", "PanelTutorial",
                      "\"size\": [640, 1136], \"backgroundColor\": \"#05060f\", \"backgroundOpacity\": 120, "
                      "\"visible\": false, \"zOrder\": 50");
    tutorial.children.push_back(node("Panel", "PanelSpot",
                                     "\"position\": [320, 330], \"anchor\": [0.5, 0.5], \"size\": [300, 300], "
                                     "\"visible\": false",
                                     {sprite("SpriteSpot", part("game_tutorial_spot.png"), 150, 150),
                                      sprite("SpriteHand", part("game_tutorial_hand.png"), 150, 50)}));
    tutorial.children.push_back(sprite("SpriteChara", part("game_tutorial_chara.png"), 92, 760,
                                       "\"nearest\": true, \"visible\": false"));
    // The cap insets keep a border of 30 around the 120 x 120 picture unstretched, enough for
    // corners that end 24 pixels in. The text keeps 24 from the left, right and top: 420 - 48 =
    // 372 wide, and 330 high for 11 lines of 30.
    tutorial.children.push_back(node(
        "Panel", "PanelBalloon",
        "\"position\": [380, 840], \"anchor\": [0.5, 0.5], \"size\": [420, 380], \"visible\": false, "
        "\"backgroundImage\": " +
            q(part("game_tutorial_balloon.png")) + ", \"capInsets\": [30, 30, 60, 60]",
        {text("TextContext", "", 24, 24, 356, "[0, 1]",
              "\"textColor\": \"#1a1c2c\", \"areaSize\": [372, 330], \"lineHeight\": 30")}));
    root.children.push_back(tutorial);
    return layout("The development part: the hero's desk, five member panels, the keyboard, status and menu.", root);
}

// The children run from back to front: darkening, burst, title, second line. That last one starts
// at opacity 0 because the first key of its track comes only at frame 40.
std::string clearLayer() {
    N root = node("Node", "GameClearLayer", "\"size\": [640, 1136]",
                  {node("Panel", "PanelBack",
                        "\"size\": [640, 1136], \"backgroundColor\": \"#05060f\", \"backgroundOpacity\": 170"),
                   node("Node", "PanelEffect", "\"size\": [640, 1136]",
                        {sprite("SpriteClearBurst", part("game_clear_burst.png"), 320, 640),
                         sprite("SpriteClearTitle", part("game_clear_title.png"), 320, 640),
                         sprite("SpriteClearSub", part("game_clear_sub.png"), 320, 520, "\"opacity\": 0")})});
    // The node names here must match the sprite names above. The burst turns 90 degrees in 300
    // frames, which is four of its sixteen spokes at 22.5 degrees each, so its spokes end up where
    // others began.
    const std::string timeline = R"({
    "duration": 300,
    "tracks": [
      { "node": "SpriteClearTitle", "property": "scale",
        "keys": [ { "frame": 0, "value": 3, "ease": "backOut" }, { "frame": 24, "value": 1 } ] },
      { "node": "SpriteClearTitle", "property": "opacity",
        "keys": [ { "frame": 0, "value": 0 }, { "frame": 12, "value": 255 } ] },
      { "node": "SpriteClearBurst", "property": "rotation",
        "keys": [ { "frame": 0, "value": 0 }, { "frame": 300, "value": 90 } ] },
      { "node": "SpriteClearBurst", "property": "scale",
        "keys": [ { "frame": 0, "value": 0.2, "ease": "quadOut" }, { "frame": 30, "value": 1.2 } ] },
      { "node": "SpriteClearSub", "property": "opacity",
        "keys": [ { "frame": 40, "value": 0 }, { "frame": 70, "value": 255 } ] }
    ]
  })";
    return layout("The development part is cleared: a title that lands and a slow burst behind it.", root, timeline);
}

} // namespace

// With &= the second file is still written when the first one fails; the result is true only if
// both succeed.
bool makeLayouts(const std::filesystem::path& assets) {
    bool ok = writeText(assets / "GameScene.csb", gameScene());
    ok &= writeText(assets / "layers/GameClearLayer.csb", clearLayer());
    return ok;
}

} // namespace gameart
