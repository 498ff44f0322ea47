#include "foundation/AwardData.h"

AwardData* AwardData::create() { return vq::createAutoreleased<AwardData>(); }

AwardData::~AwardData() = default;

bool AwardData::init() { return true; }

int AwardData::getNo() const { return _no; }
void AwardData::setNo(int no) { _no = no; }
void AwardData::setTexts(const std::string& language, std::string name, std::string description) {
    for (Texts& texts : _texts) {
        if (texts.language == language) {
            texts.name = std::move(name);
            texts.description = std::move(description);
            return;
        }
    }
    _texts.push_back({language, std::move(name), std::move(description)});
}

void AwardData::useLanguage(const std::string& language) {
    for (const Texts& texts : _texts) {
        if (texts.language == language && !texts.name.empty()) {
            _name = texts.name;
            _description = texts.description;
            return;
        }
    }
}

std::string AwardData::getName() const { return _name; }
void AwardData::setName(std::string name) { _name = std::move(name); }
std::string AwardData::getDescription() const { return _description; }
void AwardData::setDescription(std::string description) { _description = std::move(description); }
AwardData::AwardStateType AwardData::getState() const { return _state; }
void AwardData::setState(AwardStateType state) { _state = state; }
