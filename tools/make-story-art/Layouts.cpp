// The layouts of the story screen (docs/layout-format.md) and the particle
// descriptions of its background effects (docs/particle-format.md).

#include "StoryArt.h"

#include <cstdio>

namespace story {

namespace {

// Written out unchanged, so a percent sign needs no doubling here. Several positions depend on
// picture sizes: the name text at 134, 211 is the middle of the 220 x 46 plate placed at 24, 188.
// The alternative window sits at -64, -28 inside a panel at 0, 28, which brings it to the screen's
// bottom edge and 64 past its left one. The menu ends at 964 + 68 = 1032, eight below the header.
const char* kNovelScene = R"({
  "format": "velquor-layout",
  "version": 1,
  "comment": "The story screen: stage panels, message window, header, menu and the loading cover. Made by tools/make-story-art.",
  "root": {
    "type": "Node", "name": "NovelScene", "size": [640, 1136],
    "children": [
      { "type": "Panel", "name": "PanelMain", "size": [640, 1136],
        "children": [
          { "type": "Panel", "name": "PanelBg", "size": [640, 1136] },
          { "type": "Panel", "name": "PanelCharacter", "size": [640, 1136] },
          { "type": "Panel", "name": "PanelPicture", "size": [640, 1136] },
          { "type": "Panel", "name": "PanelFadeScreen", "size": [640, 1136] },
          { "type": "Panel", "name": "PanelEffectScreen", "size": [640, 1136] },
          { "type": "Panel", "name": "PanelFlashScreen", "size": [640, 1136] },
          { "type": "Panel", "name": "PanelCenter", "size": [640, 1136] },
          { "type": "Panel", "name": "PanelMessage", "position": [0, 28], "size": [640, 236],
            "children": [
              { "type": "Sprite", "name": "SpriteMsgBg", "image": "images/parts/novel/msg_window.png",
                "anchor": [0, 0], "position": [10, 0] },
              { "type": "Sprite", "name": "SpriteMsgBgSk", "image": "images/parts/novel/msg_window_sk.png",
                "anchor": [0, 0], "position": [-64, -28], "visible": false },
              { "type": "Sprite", "name": "SpriteCharNameBg", "image": "images/parts/novel/msg_name_plate.png",
                "anchor": [0, 0], "position": [24, 188] },
              { "type": "Text", "name": "TextCharName", "text": "", "position": [134, 211],
                "font": "fonts/GenJyuuGothic-Regular.ttf", "fontSize": 26, "textColor": "#ffffff",
                "shadowColor": "#3a2a38", "shadowOffset": [1, -1] },
              { "type": "Panel", "name": "PanelText", "size": [640, 220] },
              { "type": "Button", "name": "ButtonHide", "position": [592, 210],
                "normal": "images/parts/novel/btn_hide.png" },
              { "type": "Sprite", "name": "SpriteNext", "image": "images/parts/novel/msg_next.png",
                "position": [590, 30] }
            ] }
        ] },
      { "type": "Panel", "name": "PanelHeader", "position": [0, 1040], "size": [640, 96],
        "backgroundImage": "images/parts/novel/header_bar.png",
        "children": [
          { "type": "Text", "name": "TextChapter", "text": "", "anchor": [0, 0.5], "position": [24, 66],
            "font": "fonts/GenJyuuGothic-Regular.ttf", "fontSize": 22, "textColor": "#ffd58a" },
          { "type": "Text", "name": "TextPart", "text": "", "anchor": [1, 0.5], "position": [616, 66],
            "font": "fonts/GenJyuuGothic-Regular.ttf", "fontSize": 22, "textColor": "#ffd58a" },
          { "type": "Text", "name": "TextTitle", "text": "", "anchor": [0, 0.5], "position": [24, 30],
            "font": "fonts/GenJyuuGothic-Regular.ttf", "fontSize": 28, "textColor": "#fff4dc" }
        ] },
      { "type": "Panel", "name": "PanelMenu", "position": [296, 964], "size": [336, 68],
        "children": [
          { "type": "Button", "name": "ButtonShare", "position": [36, 34], "normal": "images/parts/novel/btn_share.png" },
          { "type": "Button", "name": "ButtonConfig", "position": [102, 34], "normal": "images/parts/novel/btn_config.png" },
          { "type": "Button", "name": "ButtonSkip", "position": [168, 34], "normal": "images/parts/novel/btn_skip.png" },
          { "type": "Button", "name": "ButtonLog", "position": [234, 34], "normal": "images/parts/novel/btn_log.png" },
          { "type": "Button", "name": "ButtonChapter", "position": [300, 34], "normal": "images/parts/novel/btn_chapter.png" }
        ] },
      { "type": "Panel", "name": "PanelLoading", "size": [640, 1136] }
    ]
  }
}
)";

// A template: makeLayouts puts the credit panels in place of the marker. Only the first marker
// found is replaced, so it must occur once and must not be mentioned in the comment text above it.
const char* kEndingLayer = R"({
  "format": "velquor-layout",
  "version": 1,
  "comment": "The credits roll: panels shown one after another. Made by tools/make-story-art.",
  "root": {
    "type": "Node", "name": "EndingLayer", "size": [560, 520],
    "children": [
      { "type": "Panel", "name": "PanelContent", "size": [560, 520],
        "children": [
@PANELS@
        ] }
    ]
  }
}
)";

// Both strings are pasted between quotes in the layout without escaping. They have to be valid
// JSON string content already, so a quote or a backslash needs its own backslash.
struct Credit {
    const char* role;
    const char* names;
};

// Panels start fully transparent and are numbered from 1 in their names. A comma follows each
// panel except the last, because JSON allows none before the closing bracket.
std::string creditPanel(int no, const Credit& credit, bool last) {
    char buffer[1024];
    // snprintf cuts text that does not fit without raising an error, which would leave the layout
    // broken. Japanese characters take three bytes each in UTF-8, so longer credits use up the
    // buffer faster than they seem to.
    std::snprintf(buffer, sizeof buffer,
                  R"(          { "type": "Panel", "name": "PanelCredit%d", "size": [560, 520], "opacity": 0,
            "children": [
              { "type": "Text", "name": "TextRole", "text": "%s", "position": [280, 330],
                "font": "fonts/GenJyuuGothic-Regular.ttf", "fontSize": 26, "textColor": "#ffd58a",
                "shadowColor": "#000000", "shadowOffset": [2, -2] },
              { "type": "Text", "name": "TextNames", "text": "%s", "position": [280, 240],
                "font": "fonts/GenJyuuGothic-Regular.ttf", "fontSize": 34, "textColor": "#fff4dc",
                "hAlign": "center", "lineHeight": 50, "shadowColor": "#000000", "shadowOffset": [2, -2] }
            ] }%s
)",
                  no, credit.role, credit.names, last ? "" : ",");
    // The returned string is a copy, made before the local buffer goes out of scope.
    return buffer;
}

// A figure on stage with a slow breath: the body rises a few points and
// settles again every two seconds. (A rise rather than a stretch: the picture
// is then drawn unscaled, which costs the software renderer far less.)
std::string characterLayout(int no, int pose) {
    // The root is 420 x 740 because makeCharacters cuts the top 120 rows off its 860 high drawing;
    // change both together. The sprite hangs by the middle of its foot at 210, 0. The first and
    // last keys hold the same position, so the timeline can repeat without a jump.
    char buffer[1024];
    // The numbers are padded to two digits, so 2 and 1 give Char02_01 and char02/char02_01.png.
    // The character's number is needed three times and the pose twice, and the arguments must keep
    // the order in which the text uses them.
    std::snprintf(buffer, sizeof buffer, R"({
  "format": "velquor-layout",
  "version": 1,
  "comment": "A character on stage with its breathing timeline. Made by tools/make-story-art.",
  "root": {
    "type": "Node", "name": "Char%02d_%02d", "size": [420, 740],
    "children": [
      { "type": "Sprite", "name": "SpriteBody", "image": "characters/char%02d/char%02d_%02d.png",
        "anchor": [0.5, 0], "position": [210, 0] }
    ]
  },
  "timeline": {
    "duration": 120,
    "tracks": [
      { "node": "SpriteBody", "property": "position",
        "keys": [ { "frame": 0, "value": [210, 0], "ease": "sineInOut" },
                  { "frame": 60, "value": [210, 4], "ease": "sineInOut" },
                  { "frame": 120, "value": [210, 0] } ] }
    ]
  }
}
)",
                  no, pose, no, no, pose);
    return buffer;
}

// An emotion mark pops up, bobs once and fades away within a second.
std::string emotionLayout(const char* name) {
    // The mark fades in over 6 frames, holds until 45 and is gone at 60. Meanwhile it jumps from
    // 50 up to 72 by frame 10 and settles at 64 by frame 20, growing from 0.6 to full size during
    // the jump. Opacity is 0 in the node as well, so nothing shows before the timeline starts. At
    // its highest key the 120 high picture reaches 72 + 60 = 132, within the root's 150.
    char buffer[1400];
    // The name goes into both the root's name and the picture's path, so it must be the part after
    // emo_ in a file that makeCharacters draws.
    std::snprintf(buffer, sizeof buffer, R"({
  "format": "velquor-layout",
  "version": 1,
  "comment": "An emotion mark that plays once. Made by tools/make-story-art.",
  "root": {
    "type": "Node", "name": "Emo_%s", "size": [120, 150],
    "children": [
      { "type": "Sprite", "name": "SpriteEmo", "image": "characters/emotion/emo_%s.png",
        "position": [60, 60], "opacity": 0 }
    ]
  },
  "timeline": {
    "duration": 60,
    "tracks": [
      { "node": "SpriteEmo", "property": "opacity",
        "keys": [ { "frame": 0, "value": 0 }, { "frame": 6, "value": 255 },
                  { "frame": 45, "value": 255 }, { "frame": 60, "value": 0 } ] },
      { "node": "SpriteEmo", "property": "position",
        "keys": [ { "frame": 0, "value": [60, 50], "ease": "backOut" }, { "frame": 10, "value": [60, 72], "ease": "quadInOut" },
                  { "frame": 20, "value": [60, 64] }, { "frame": 60, "value": [60, 64] } ] },
      { "node": "SpriteEmo", "property": "scale",
        "keys": [ { "frame": 0, "value": 0.6, "ease": "backOut" }, { "frame": 10, "value": 1 } ] }
    ]
  }
}
)",
                  name, name);
    return buffer;
}

// A gravity emitter across the top of the screen, or around its middle. The
// flakes are round, so they do not spin: a turned picture is far dearer to
// the software renderer than a straight one.
std::string particle(const char* comment, int maxParticles, float life, float speed, float angleVariance,
                     float gravityY, float spreadX, float spreadY, float size, float alpha, bool additive) {
    // The comment text lands inside an XML comment, where two hyphens in a row are not allowed.
    char buffer[2400];
    // The spreads follow from the main values, so callers tune one number for each. For the snow,
    // a life of 7 varies by 2.1 and a speed of 70 by 28; a size of 26 varies by 13 and shrinks to
    // 15.6. Angle 270 points downwards. The alpha ends at 0, so particles fade out instead of
    // vanishing. Alpha comes before size in the argument list, the reverse of the parameters,
    // because the text uses them in that order. The texture is the flake that makeInterface saves
    // in the same folder.
    std::snprintf(buffer, sizeof buffer, R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<!-- %s Made by tools/make-story-art. -->
<plist version="1.0">
<dict>
  <key>emitterType</key><integer>0</integer>
  <key>maxParticles</key><integer>%d</integer>
  <key>duration</key><real>-1</real>
  <key>particleLifespan</key><real>%.2f</real>
  <key>particleLifespanVariance</key><real>%.2f</real>
  <key>speed</key><real>%.1f</real>
  <key>speedVariance</key><real>%.1f</real>
  <key>angle</key><real>270</real>
  <key>angleVariance</key><real>%.1f</real>
  <key>gravityx</key><real>6</real>
  <key>gravityy</key><real>%.1f</real>
  <key>sourcePositionVariancex</key><real>%.1f</real>
  <key>sourcePositionVariancey</key><real>%.1f</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.97</real>
  <key>startColorBlue</key><real>0.92</real>
  <key>startColorAlpha</key><real>%.2f</real>
  <key>finishColorRed</key><real>1</real>
  <key>finishColorGreen</key><real>0.9</real>
  <key>finishColorBlue</key><real>0.95</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>startParticleSize</key><real>%.1f</real>
  <key>startParticleSizeVariance</key><real>%.1f</real>
  <key>finishParticleSize</key><real>%.1f</real>
  <key>blendAdditive</key><%s/>
  <key>textureFileName</key><string>soft_flake.png</string>
</dict>
</plist>
)",
                  comment, maxParticles, life, life * 0.3f, speed, speed * 0.4f, angleVariance, gravityY, spreadX,
                  spreadY, alpha, size, size * 0.5f, size * 0.6f, additive ? "true" : "false");
    return buffer;
}

} // namespace

// Stops at the first file that cannot be written and returns false; files written before that stay
// in place.
bool makeLayouts(const std::filesystem::path& assets) {
    // The doubled backslash puts the two characters \n into the layout, where the JSON reader
    // turns them into a line break. A real line break inside a JSON string would be invalid.
    const Credit credits[] = {{"企画・シナリオ", "Velquor 開発チーム"},
                              {"キャラクター", "ミオ　レン\\nハル　シノ　コト"},
                              {"音楽・効果音", "Velquor サウンド"},
                              {"プレイしてくれたあなたへ", "ありがとうございました"}};
    std::string panels;
    // The count 4 and the last index 3 are written by hand, so a credit added to the array has to
    // be reflected in both.
    for (int i = 0; i < 4; ++i) {
        panels += creditPanel(i + 1, credits[i], i == 3);
    }
    std::string ending = kEndingLayer;
    // 8 is the length of the marker. If the marker were missing from the template, find would
    // return npos and replace would throw std::out_of_range.
    ending.replace(ending.find("@PANELS@"), 8, panels);
    if (!writeText(assets / "NovelScene.csb", kNovelScene) || !writeText(assets / "layers/EndingLayer.csb", ending)) {
        return false;
    }
    // The same two characters and two poses that makeCharacters draws; a new figure needs an entry
    // in both places, or its layout and picture will not pair up.
    for (int no : {2, 3}) {
        for (int pose : {1, 2}) {
            // The longest path made here, such as characters/char02/char02_01.csb, takes 31
            // characters.
            char file[64];
            std::snprintf(file, sizeof file, "characters/char%02d/char%02d_%02d.csb", no, no, pose);
            if (!writeText(assets / file, characterLayout(no, pose))) {
                return false;
            }
        }
    }
    // These match the picture names in makeCharacters without the emo_ prefix and the extension.
    for (const char* name : {"surprise", "question", "sweat"}) {
        if (!writeText(assets / ("characters/emotion/emo_" + std::string(name) + ".csb"), emotionLayout(name))) {
            return false;
        }
    }
    const std::filesystem::path effects = assets / "images/anime/effects";
    // The snow starts in a flat strip, 340 to either side and 10 up or down, so it spans 680 and
    // covers the 640 wide screen with some to spare; its gravity of -10 adds to the fall. The
    // glints spread over 300 by 400 around their source, and an angle variance of 180 lets them
    // leave in every direction, while a gravity of 12 draws them gently upwards. Only the glints
    // blend additively, which brightens what lies behind them. If the snow fails to write, the
    // glints are not attempted.
    return writeText(effects / "snow.plist", particle("Soft snow drifting down over the stage.", 120, 7.0f, 70, 12,
                                                      -10, 340, 10, 26, 0.85f, false)) &&
           writeText(effects / "sparkle.plist", particle("Slow glints floating over the stage.", 60, 3.0f, 20, 180,
                                                         12, 300, 400, 22, 0.9f, true));
}

} // namespace story
