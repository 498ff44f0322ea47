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

    // Parses one command "[...]" given in UTF-16 or UTF-8; a missing "[" or "]" at the ends is tolerated.
    static Command parseCommand(std::u16string_view text);
    static Command parseCommand(std::string_view utf8);

    // The same grammar without building anything, for a reader that keeps its
    // own storage: the name, then the options one by one, in the order written
    // (a later key replaces an earlier one). Every character the grammar looks
    // at is ASCII, so UTF-8 and UTF-16 read alike.
    template <typename Char>
    class BasicCommandReader {
    public:
        using View = std::basic_string_view<Char>;
        explicit BasicCommandReader(View text);
        View name() const { return _name; }
        // The next option, or false when there is none left.
        bool nextOption(View& key, View& value);

    private:
        View _name;
        View _rest;
        bool _done = true;
    };
    using CommandReader = BasicCommandReader<char16_t>;
    using Utf8CommandReader = BasicCommandReader<char>;

    // Writes UTF-16 text into `target` as UTF-8, reusing its storage.
    static void assignUtf8(std::string& target, std::u16string_view text);

    // Called for each complete command with the UTF-16 position it takes in the
    // processed text and its bracketed text in UTF-8 (from the first open
    // bracket). It writes the text that replaces the command into
    // `replacement`, which comes empty; left empty, the command is kept and is
    // then represented by one carriage return at that position.
    using CommandHandler = std::function<void(int position, std::string_view bracket, std::string& replacement)>;

    // The processed text in UTF-8. A text without a complete command comes back unchanged.
    static std::string processText(const std::string& text, const CommandHandler& handler);

private:
    // Well-formed UTF-8 whose commands hold no "[" (every message as written):
    // processed in UTF-8 as it stands. False, having called no handler, for any other text.
    static bool processLetters(const std::string& text, const CommandHandler& handler, std::string& out);
    // Any text, in UTF-16 units.
    static std::string processUnits(const std::string& text, const CommandHandler& handler);
};
