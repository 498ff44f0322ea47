#pragma once

#include "story/script/CommandIndex.h"

#include <string>

// A text after its markup: what is shown and the commands kept from it. It is
// a value, handed from the parser to whoever shows the text, so that a second
// text parsed meanwhile (a speaker name, a choice, an effect script) cannot
// change the commands of a message that is still on screen.
struct ParsedText {
    std::string text;
    CommandIndex commands;
};
