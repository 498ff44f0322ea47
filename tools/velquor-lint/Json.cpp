/*
 * Writes the report, and the summary if there is one, as a single indented JSON document. toJson
 * owns the buffer and the writer and passes the writer to the helpers, which append to it in turn,
 * so the order of the calls is the order of the output. Each helper closes the objects and arrays
 * it opens, since the next value would otherwise land at the wrong level.
 */
#include "Lint.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace lint {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Passing the length keeps a text with a zero byte in it whole.
void writeString(Writer& writer, const std::string& text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeFinding(Writer& writer, const Finding& finding) {
    writer.StartObject();
    writer.Key("severity");
    writer.String(finding.severity == Severity::ERROR ? "error" : "warning");
    writer.Key("file");
    writeString(writer, finding.file);
    // A finding about a file as a whole has no line, column or event: null.
    writer.Key("line");
    finding.line > 0 ? writer.Int(finding.line) : writer.Null();
    writer.Key("column");
    finding.column > 0 ? writer.Int(finding.column) : writer.Null();
    writer.Key("event");
    finding.event >= 0 ? writer.Int(finding.event) : writer.Null();
    writer.Key("message");
    writeString(writer, finding.message);
    writer.EndObject();
}

void writeSummary(Writer& writer, const Summary& summary) {
    writer.StartObject();
    writer.Key("parts");
    writer.StartArray();
    for (const PartSummary& part : summary.parts) {
        writer.StartObject();
        writer.Key("part");
        writeString(writer, part.name);
        writer.Key("scenes");
        writer.StartArray();
        for (int no : part.scenes) {
            writer.Int(no);
        }
        writer.EndArray();
        writer.Key("messages");
        writer.Int(part.messages);
        writer.Key("characters");
        // The letter count is a long long, so it needs the 64-bit call.
        writer.Int64(part.characters);
        writer.Key("choices");
        writer.Int(part.choices);
        writer.EndObject();
    }
    writer.EndArray();
    // The pairs hold pointers, so the sets are not copied. Being std::set, they come out sorted
    // and without duplicates.
    for (const auto& [key, names] : {std::pair{"pictures", &summary.pictures}, std::pair{"sounds", &summary.sounds}}) {
        writer.Key(key);
        writer.StartArray();
        for (const std::string& name : *names) {
            writeString(writer, name);
        }
        writer.EndArray();
    }
    writer.EndObject();
}

} // namespace

std::string toJson(const Report& report, const Summary* summary) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    writer.Key("errors");
    writer.Int(report.errorCount());
    writer.Key("warnings");
    writer.Int(report.warningCount());
    writer.Key("findings");
    writer.StartArray();
    // Findings are written in the order the report holds them, so Report::sort has to come first
    // if file and line order is wanted.
    for (const Finding& finding : report.getFindings()) {
        writeFinding(writer, finding);
    }
    writer.EndArray();
    // With a null summary the key is left out altogether, not written as null.
    if (summary) {
        writer.Key("summary");
        writeSummary(writer, *summary);
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace lint
