/*
 * Translates the chapter name and title, takes route and part as given, and joins the non-empty
 * pieces between translated brackets.
 */
#include "story/ShareLine.h"

#include "engine/text/Translation.h"

std::string storyShareLine(const std::string& chapterName, const std::string& route, const std::string& part,
                           const std::string& title) {
    const char* gap = vq::Translation::language() == vq::Translation::kOriginalLanguage ? "" : " ";
    std::string heading;
    for (const std::string& piece : {vq::tr(chapterName), route, part}) {
        if (!piece.empty()) {
            // An empty heading means no piece came before, so no gap leads it.
            heading += (heading.empty() ? "" : gap) + piece;
        }
    }
    return vq::tr("【") + heading + vq::tr("】") + (title.empty() ? "" : gap) + vq::tr(title);
}
