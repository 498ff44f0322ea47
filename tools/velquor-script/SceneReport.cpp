/*
 * Turns one scene script into an indented JSON report on standard output. The path is made
 * absolute, the text is loaded through FileUtils and parsed by SceneData, and the result is
 * written into a memory buffer that is printed in one go at the end. A scene that cannot be built
 * yields printFileError's line and kExitBadFile instead, with no report.
 */
#include "ScriptTool.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "story/CommandMap.h"
#include "story/SceneData.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Passing the length explicitly keeps text with an embedded NUL whole.
void writeString(Writer& writer, const std::string& text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

} // namespace

int runScene(const std::vector<std::string>& args) {
    // A lone "-" passes as a file name because of the size test, while "-x" or "--help" is refused
    // as an option.
    if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-')) {
        std::fputs("velquor-script: scene takes exactly one FILE\n", stderr);
        printUsage(true);
        return kExitUsage;
    }
    const std::string path = toAbsolutePath(args[0]);
    vq::FileUtils* files = vq::FileUtils::getInstance();
    const bool exists = files->isFileExist(path);
    if (!exists) {
        vq::log("file not found %s.", args[0].c_str());
    }
    // A missing file does not return here: getContents is skipped, and readable stays false so
    // that printFileError can tell this case from bad JSON.
    std::string text;
    const bool readable = exists && files->getContents(path, text);

    // Opened before the parse so that objects autoreleased during it last until the report is
    // written, and are released on either return.
    vq::AutoreleasePool::Scope pool;
    // The report itself shows what the echo would; standard error is kept for problems.
    SceneData::setIsEchoLog(false);
    // The game's reader, with its own log line; the JSON line after it says where and why.
    const SceneData* scene = SceneData::createWithText(text, path);
    if (!scene) {
        printFileError(args[0], text, readable);
        return kExitBadFile;
    }

    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    writer.Key("SceneNo");
    writer.Int(scene->getSceneNo());
    writer.Key("InitBg");
    writeString(writer, scene->getInitBg());
    writer.Key("Events");
    writer.StartArray();
    for (const vq::RefPtr<EventData>& event : scene->getEvents()) {
        writer.StartObject();
        writer.Key("Command");
        writeString(writer, event->getCommand());
        writer.Key("Args");
        writer.StartArray();
        for (const std::string& arg : event->getArgsList()) {
            writeString(writer, arg);
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("Labels");
    writer.StartObject();
    for (const auto& [label, index] : getCommandMap("label", scene->getEvents())) {
        writer.Key(label.data(), static_cast<rapidjson::SizeType>(label.size()));
        writer.Int(index);
    }
    writer.EndObject();
    writer.EndObject();
    std::fwrite(buffer.GetString(), 1, buffer.GetSize(), stdout);
    std::fputc('\n', stdout);
    return kExitOk;
}
