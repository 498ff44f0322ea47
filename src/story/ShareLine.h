#pragma once

#include <string>

// The line the story's share button offers: 【第1章Bルート前編】その日の題名.
// Japanese writes the heading's pieces together; other languages put a space
// between them ([Chapter 1 Route B First Half]). Every piece is shown in the
// player's language; an empty piece leaves no gap.
std::string storyShareLine(const std::string& chapterName, const std::string& route, const std::string& part,
                           const std::string& title);
