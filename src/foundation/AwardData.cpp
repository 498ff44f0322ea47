/*
 * Keeps an award's texts per language in a short list and copies one entry into the shown fields
 * on request.
 */
#include "foundation/AwardData.h"

AwardData* AwardData::create() { return vq::createAutoreleased<AwardData>(); }

void AwardData::setTexts(const std::string& language, std::string shownName, std::string shownDescription) {
    for (Texts& texts : _texts) {
        if (texts.language == language) {
            texts.name = std::move(shownName);
            texts.description = std::move(shownDescription);
            return;
        }
    }
    _texts.push_back({language, std::move(shownName), std::move(shownDescription)});
}

void AwardData::useLanguage(const std::string& language) {
    for (const Texts& texts : _texts) {
        // An entry with an empty name counts as missing, so the texts shown before stay.
        if (texts.language == language && !texts.name.empty()) {
            name = texts.name;
            description = texts.description;
            return;
        }
    }
}
