/*
 * Recycles script commands, their option entries and the storage of a command index, so that
 * refilling an index reuses what the last one held. reclaim drains an index into giveBack, which
 * files each command nobody else holds under the very text that made it or under its name.
 * makeCommand goes the other way: a finished command of the same text first, then a spare filled
 * from the kept parse result, then a full parse, which refills the slot of a short text. The
 * option setters draw map nodes from a shared pool, and scratch members carry names and keys
 * between these steps, so calls on one recycler must not overlap.
 */
#include "story/script/CommandRecycler.h"

#include "story/script/MarkupParser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Longer texts are rare and seldom repeated; the count only bounds the memory.
constexpr size_t kParsedBytes = 96;
constexpr unsigned kParsedBits = 9;
constexpr size_t kParsedEntries = size_t{1} << kParsedBits;

// A few units long: a plain multiply-and-add is enough, and cheaper than the
// library's byte hash; the final multiply spreads it over the top bits, which pick the slot.
size_t parsedSlot(std::string_view text) {
    // For "[l]" the value runs 3, 184, 5812, 180265 before the final multiply. The shift by 55
    // then leaves nine bits, 0 to 511, so the result is in range for the table.
    uint64_t hash = text.size();
    for (const char byte : text) {
        hash = hash * 31 + static_cast<unsigned char>(byte);
    }
    return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> (64 - kParsedBits));
}

// Kept texts are short: eight bytes at a time, without a call.
bool sameBytes(const std::string& kept, std::string_view text) {
    const size_t size = text.size();
    if (kept.size() != size) {
        return false;
    }
    const char* a = kept.data();
    const char* b = text.data();
    size_t i = 0;
    // A 12-byte text such as "[w time=0.5]" takes one eight-byte compare and four single ones.
    // memcpy reads the words because the view may start at any address.
    for (; i + 8 <= size; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            return false;
        }
    }
    for (; i < size; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// Names are a few letters and mostly differ in length or first letter.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), a.size()) == 0));
}

} // namespace

void CommandRecycler::reclaim(CommandIndex& index) {
    // Draining comes first: hasStorage counts the entries past size(), so afterwards every entry
    // the index has counts as storage.
    index.drain([this](vq::RefPtr<ScriptCommand> command) { giveBack(std::move(command)); });
    // The larger storage is kept: the next long message needs it.
    if (index.hasStorage() && !_index.hasStorage()) {
        _index = std::move(index);
    }
}

void CommandRecycler::giveBack(vq::RefPtr<ScriptCommand> command) {
    // Anyone else holding it may still read it: it stays as it is and goes with its last holder.
    if (!command || command->getReferenceCount() != 1) {
        return;
    }
    // The mark is the slot number plus one, with 0 for none. An equal stamp shows that the slot
    // still holds the text this command was made from; once the slot has taken another text, the
    // command is filed by name only.
    if (command->_parsedSlot != 0) {
        ParsedSlot& slot = _parsed[command->_parsedSlot - 1];
        if (slot.stamp == command->_parsedStamp) {
            slot.same.push_back(std::move(command));
            return;
        }
    }
    giveBackByName(std::move(command));
}

void CommandRecycler::giveBackByName(vq::RefPtr<ScriptCommand> command) {
    for (Spare& spare : _spares) {
        if (sameName(spare.name, command->_command)) {
            spare.commands.push_back(std::move(command));
            return;
        }
    }
    _spares.push_back({command->_command, {}});
    _spares.back().commands.push_back(std::move(command));
}

// Hands out a command named _name, which the caller sets first. One from the list of that name
// still has its old options, so the caller must set them afterwards; one from another list is
// renamed and gives its options to the pool; a new one has none.
vq::RefPtr<ScriptCommand> CommandRecycler::takeCommand() {
    Spare* other = nullptr;
    for (Spare& spare : _spares) {
        if (spare.commands.empty()) {
            continue;
        }
        if (sameName(spare.name, _name)) {
            vq::RefPtr<ScriptCommand> command = std::move(spare.commands.back());
            spare.commands.pop_back();
            return command;
        }
        other = &spare;
    }
    if (!other) {
        // Not autoreleased: the index holds what it keeps.
        vq::RefPtr<ScriptCommand> command = vq::adoptRef(new ScriptCommand());
        command->_command = _name;
        return command;
    }
    vq::RefPtr<ScriptCommand> command = std::move(other->commands.back());
    other->commands.pop_back();
    command->_command = _name;
    reclaimOptions(*command);
    return command;
}

size_t CommandRecycler::spareOf(const std::string& name) const {
    for (size_t i = 0; i < _spares.size(); ++i) {
        if (sameName(_spares[i].name, name)) {
            return i;
        }
    }
    return static_cast<size_t>(-1);
}

void CommandRecycler::markParsed(ScriptCommand& command, const ParsedSlot* slot) const {
    command._parsedSlot = slot ? static_cast<uint32_t>(slot - _parsed.data()) + 1 : 0;
    command._parsedStamp = slot ? slot->stamp : 0;
}

vq::RefPtr<ScriptCommand> CommandRecycler::makeCommand(std::string_view bracket) {
    ParsedSlot* slot = nullptr;
    if (bracket.size() <= kParsedBytes) {
        // Sized once, on the first short text, so pointers into the table stay valid and
        // markParsed can turn one back into its number.
        if (_parsed.empty()) {
            _parsed.resize(kParsedEntries);
        }
        slot = &_parsed[parsedSlot(bracket)];
        if (slot->used && sameBytes(slot->text, bracket)) {
            if (!slot->same.empty()) {
                vq::RefPtr<ScriptCommand> command = std::move(slot->same.back());
                slot->same.pop_back();
                return command;
            }
            vq::RefPtr<ScriptCommand> command;
            // With no list yet, spare is the largest size_t and fails this bound check. It is an
            // index and not a pointer because _spares may move its lists as it grows.
            if (slot->spare < _spares.size() && !_spares[slot->spare].commands.empty()) {
                std::vector<vq::RefPtr<ScriptCommand>>& spares = _spares[slot->spare].commands;
                command = std::move(spares.back());
                spares.pop_back();
            } else {
                _name = slot->parsed.name;
                command = takeCommand();
                slot->spare = spareOf(_name);
            }
            setParsedOptions(*command, slot->parsed);
            markParsed(*command, slot);
            return command;
        }
    }
    _name.assign(MarkupParser::Utf8CommandReader(bracket).name());
    vq::RefPtr<ScriptCommand> command = takeCommand();
    setOptions(*command, bracket);
    if (slot) {
        // What was made from the text the slot held is no longer its own.
        for (vq::RefPtr<ScriptCommand>& held : slot->same) {
            // Not giveBack: the slot's stamp is unchanged so far, so that would push the command
            // back into the list being walked.
            giveBackByName(std::move(held));
        }
        slot->same.clear();
        slot->text.assign(bracket.data(), bracket.size());
        slot->parsed.name = command->_command;
        // Copied after the options are set, so repeated keys are already settled: "[w a=1 a=2]"
        // keeps one pair, a with 2.
        slot->parsed.options.assign(command->_options.begin(), command->_options.end());
        slot->used = true;
        slot->stamp = ++_stamp;
        slot->spare = spareOf(_name);
    }
    // A text over 96 bytes has no slot; its command is marked 0 and later goes back by name.
    markParsed(*command, slot);
    return command;
}

void CommandRecycler::setParsedOptions(ScriptCommand& command, const Parsed& parsed) {
    ScriptCommand::OptionMap& options = command._options;
    const auto sameKey = [](const auto& held, const auto& wanted) { return held.first == wanted.first; };
    // The sizes are compared first because std::equal reads as many pairs from the parse result as
    // the command has options.
    if (options.size() == parsed.options.size() &&
        std::equal(options.begin(), options.end(), parsed.options.begin(), sameKey)) {
        auto held = options.begin();
        for (const auto& option : parsed.options) {
            (held++)->second = option.second;
        }
        return;
    }
    reclaimOptions(command);
    // In key order: each goes in at the end.
    for (const auto& [key, value] : parsed.options) {
        if (_options.empty()) {
            options.emplace_hint(options.end(), key, value);
            continue;
        }
        ScriptCommand::OptionMap::node_type option = std::move(_options.back());
        _options.pop_back();
        // A key can be changed only while its node is outside the map.
        option.key() = key;
        option.mapped() = value;
        options.insert(options.end(), std::move(option));
    }
}

void CommandRecycler::setOptions(ScriptCommand& command, std::string_view bracket) {
    _written.clear();
    MarkupParser::Utf8CommandReader reader(bracket);
    std::string_view key, value;
    while (reader.nextOption(key, value)) {
        // These pairs are views into bracket, so they are good only while the caller's text lives;
        // the next call clears them before anything reads them.
        _written.emplace_back(key, value);
    }
    if (setOptionsInPlace(command)) {
        return;
    }
    reclaimOptions(command);
    for (const auto& [writtenKey, writtenValue] : _written) {
        setOption(command, writtenKey, writtenValue);
    }
}

// When the command already has exactly the keys written (a reused command of
// the same name, as a rule), only the values change.
bool CommandRecycler::setOptionsInPlace(ScriptCommand& command) {
    ScriptCommand::OptionMap& options = command._options;
    // With more options than written pairs, at least one old key would be left over.
    if (options.size() > _written.size()) {
        return false;
    }
    _found.clear();
    size_t distinct = 0;
    for (size_t i = 0; i < _written.size(); ++i) {
        _key.assign(_written[i].first);
        const auto found = options.find(_key);
        if (found == options.end()) {
            return false;
        }
        _found.push_back(found);
        bool repeated = false;
        for (size_t j = 0; j < i && !repeated; ++j) {
            repeated = _found[j] == found;
        }
        distinct += repeated ? 0 : 1;
    }
    // With "[w a=1 a=2]" distinct is 1: a command holding only a is updated in place, while one
    // holding a and b is refused. No value has been touched yet, so a refusal leaves the command
    // as it was.
    if (distinct != options.size()) {
        return false;
    }
    // In the order written, so that a repeated key ends with its last value.
    for (size_t i = 0; i < _written.size(); ++i) {
        _found[i]->second.assign(_written[i].second);
    }
    return true;
}

void CommandRecycler::setOption(ScriptCommand& command, std::string_view key, std::string_view value) {
    ScriptCommand::OptionMap& options = command._options;
    _key.assign(key);
    // Only a key repeated in the same text is found here, since setOptions emptied the map first;
    // the later value wins.
    if (const auto found = options.find(_key); found != options.end()) {
        found->second.assign(value);
        return;
    }
    if (_options.empty()) {
        options[_key].assign(value);
        return;
    }
    ScriptCommand::OptionMap::node_type option = std::move(_options.back());
    _options.pop_back();
    option.key() = _key;
    option.mapped().assign(value);
    options.insert(std::move(option));
}

void CommandRecycler::reclaimOptions(ScriptCommand& command) {
    ScriptCommand::OptionMap& options = command._options;
    while (!options.empty()) {
        // extract unlinks the node without copying or freeing it, so its two strings keep their
        // capacity for the next option.
        _options.push_back(options.extract(options.begin()));
    }
}

void CommandRecycler::addToIndex(CommandIndex& index, int position, vq::RefPtr<ScriptCommand> command) {
    // Only an index with neither entries nor storage takes the kept one, so nothing is
    // overwritten. The move leaves _index empty, ready for the next reclaim to fill.
    if (index.empty() && !index.hasStorage() && _index.hasStorage()) {
        index = std::move(_index);
    }
    index.add(position, std::move(command));
}
