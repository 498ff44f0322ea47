// Packs many small pictures of an art maker into one sprite sheet: a picture
// and its property list (docs/sprite-sheet-format.md), each piece under its
// frame name.
#pragma once

#include "Canvas.h"

#include <fstream>
#include <memory>
#include <vector>

namespace art {

// Pictures packed row by row into one sheet, each under its frame name.
class SheetPacker {
public:
    explicit SheetPacker(int width) : _width(width) {}

    Canvas& add(const std::string& frameName, int w, int h) {
        _pieces.push_back({frameName, std::make_unique<Canvas>(w, h), 0, 0});
        return *_pieces.back().canvas;
    }

    // Writes the sheet's picture and property list. Tall pieces are shelved
    // first (a smaller sheet decodes faster); ties keep the order they were
    // added in, so the files are the same on every run.
    bool save(const std::filesystem::path& picture, const std::filesystem::path& plist) {
        std::stable_sort(_pieces.begin(), _pieces.end(),
                         [](const Piece& a, const Piece& b) { return a.canvas->height() > b.canvas->height(); });
        const int gap = 2;
        int x = gap, y = gap, rowHeight = 0;
        for (Piece& p : _pieces) {
            if (x + p.canvas->width() + gap > _width) {
                x = gap;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            p.x = x;
            p.y = y;
            x += p.canvas->width() + gap;
            rowHeight = std::max(rowHeight, p.canvas->height());
        }
        Canvas sheet(_width, y + rowHeight + gap);
        for (const Piece& p : _pieces) {
            SDL_SetSurfaceBlendMode(p.canvas->surface(), SDL_BLENDMODE_NONE);
            SDL_Rect to{p.x, p.y, p.canvas->width(), p.canvas->height()};
            SDL_BlitSurface(p.canvas->surface(), nullptr, sheet.surface(), &to);
        }
        if (!sheet.save(picture)) {
            return false;
        }
        std::ofstream out(plist, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
        for (const Piece& p : _pieces) {
            out << "    <key>" << p.name << "</key>\n    <dict>\n      <key>frame</key>\n      <string>{{" << p.x << ","
                << p.y << "},{" << p.canvas->width() << "," << p.canvas->height()
                << "}}</string>\n    </dict>\n";
        }
        out << "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key>\n    <integer>1</integer>\n"
               "    <key>textureFileName</key>\n    <string>"
            << picture.filename().string() << "</string>\n  </dict>\n</dict>\n</plist>\n";
        std::printf("wrote %s\n", plist.string().c_str());
        return static_cast<bool>(out);
    }

private:
    struct Piece {
        std::string name;
        std::unique_ptr<Canvas> canvas;
        int x, y;
    };
    int _width;
    std::vector<Piece> _pieces;
};

} // namespace art
