#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

// The message markup: commands in square brackets inside a text.
//
//   [name]  or  [name key=value key2='value2' ...]
//
// The name runs up to the first plain space (or the closing bracket). The rest
// is split at every single space; a piece trimmed of " \t\v\r\n" that holds
// exactly one "=" and a key is an option (key and value trimmed again, the
// value also of runs of quotes at both ends); any other piece is dropped, and
// a later key wins. So [se name = x] has no option and [x a=b=c] none either.
//
// processText() walks the text once. Its result is that of handling the
// leftmost complete command, splicing its replacement in, and starting over
// from the beginning until no complete command is left; that includes the
// odd results of a "[" inside an open command, where the command starts at
// the last "[" while the removed stretch is as long as the text from the
// first one. Replacement texts are final: they are never read as markup.
class MarkupParser {
public:
    struct Command {
        std::string name;
        std::map<std::string, std::string> options;
    };

    // Parses one command "[...]" given in UTF-16; a missing "[" or "]" at the ends is tolerated.
    static Command parseCommand(std::u16string_view text);

    // The same grammar without building anything, for a reader that keeps its
    // own storage: the name, then the options one by one, in the order written
    // (a later key replaces an earlier one).
    class CommandReader {
    public:
        explicit CommandReader(std::u16string_view text);
        std::u16string_view name() const { return _name; }
        // The next option, or false when there is none left.
        bool nextOption(std::u16string_view& key, std::u16string_view& value);

    private:
        std::u16string_view _name;
        std::u16string_view _rest;
        bool _done = true;
    };

    // Writes UTF-16 text into `target` as UTF-8, reusing its storage.
    static void assignUtf8(std::string& target, std::u16string_view text);

    // Called for each complete command with the UTF-16 position it takes in the
    // processed text and its bracketed text (from the first open bracket).
    // Returns the text that replaces it; "" keeps the command, which is then
    // represented by one carriage return at that position.
    using CommandHandler = std::function<std::u16string(int position, std::u16string_view bracket)>;

    // The processed text in UTF-8. A text without a complete command comes back unchanged.
    static std::string processText(const std::string& text, const CommandHandler& handler);
};
