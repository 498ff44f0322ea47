/*
 * Runs one text through the game's own markup parser and prints the result as JSON. The arguments
 * are checked first and the character names, if a file is given, are loaded next, so that they are
 * in place when the text is processed. The shown text is the return value of the parser, while the
 * commands taken out of it are fetched from the manager afterwards.
 */
#include "ScriptTool.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/StringUtils.h"
#include "story/script/ScriptManager.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <iostream>
#include <iterator>

namespace {

// Passes the length along, so a text with a null character inside is written whole.
void writeString(rapidjson::PrettyWriter<rapidjson::StringBuffer>& writer, const std::string& text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

} // namespace

int runMarkup(const std::vector<std::string>& args) {
    std::string charactersFile;
    std::vector<std::string> texts;
    // A single dash does not make an option, and a bare "--" is a text as well; only something
    // after two dashes does.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--characters") {
            if (i + 1 >= args.size()) {
                std::fputs("velquor-script: --characters needs a file\n", stderr);
                printUsage(true);
                return kExitUsage;
            }
            // Steps over the file name, which the loop would otherwise take for a text. If the
            // option is repeated, the last file counts.
            charactersFile = args[++i];
        } else if (args[i].size() > 2 && args[i].rfind("--", 0) == 0) {
            std::fprintf(stderr, "velquor-script: unknown option \"%s\"\n", args[i].c_str());
            printUsage(true);
            return kExitUsage;
        } else {
            texts.push_back(args[i]);
        }
    }
    // A text with spaces that the shell has split arrives as several arguments and is turned away
    // here.
    if (texts.size() != 1) {
        std::fputs("velquor-script: markup takes exactly one TEXT\n", stderr);
        printUsage(true);
        return kExitUsage;
    }
    if (!charactersFile.empty() && !loadCharacterNames(charactersFile)) {
        return kExitBadFile;
    }
    std::string text = texts[0];
    if (text == "-") {
        // Reads to the end of the input with white space kept, so a final line feed becomes part
        // of the text.
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }

    vq::AutoreleasePool::Scope pool;
    ScriptManager* manager = ScriptManager::getInstance();
    const std::string processed = manager->setTextScript(text, true);

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    writer.Key("Text");
    writeString(writer, processed);
    writer.Key("Length");
    // Measured in UTF-16 units and not in bytes: a kana takes three bytes in the UTF-8 text but
    // adds 1 here.
    writer.Uint64(vq::StringUtils::utf16Length(processed));
    writer.Key("Commands");
    writer.StartArray();
    // Several commands can share a position. Each becomes an object of its own, so two commands at
    // position 4 give two entries with Position 4.
    for (const auto& [position, commands] : manager->getCommandIndex()) {
        for (const vq::RefPtr<ScriptCommand>& command : commands) {
            writer.StartObject();
            writer.Key("Position");
            writer.Int(position);
            writer.Key("Command");
            writeString(writer, command->getCommand());
            writer.Key("Options");
            writer.StartObject();
            for (const auto& [key, value] : command->getOptionMap()) {
                writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
                writeString(writer, value);
            }
            writer.EndObject();
            writer.EndObject();
        }
    }
    writer.EndArray();
    writer.EndObject();
    std::fwrite(buffer.GetString(), 1, buffer.GetSize(), stdout);
    std::fputc('\n', stdout);
    // Has to wait until the loop above is done, since it reads the commands through the manager.
    ScriptManager::deleteInstance();
    return kExitOk;
}
