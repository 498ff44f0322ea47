#include "story/script/CommandRecycler.h"

#include "story/script/MarkupParser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Longer texts are rare and seldom repeated; the count only bounds the memory.
constexpr size_t kParsedUnits = 64;
constexpr unsigned kParsedBits = 9;
constexpr size_t kParsedEntries = size_t{1} << kParsedBits;

// A few units long: a plain multiply-and-add is enough, and cheaper than the
// library's byte hash; the final multiply spreads it over the top bits, which pick the slot.
size_t parsedSlot(std::u16string_view text) {
    uint64_t hash = text.size();
    for (const char16_t unit : text) {
        hash = hash * 31 + unit;
    }
    return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> (64 - kParsedBits));
}

// Names are a few letters and mostly differ in length or first letter.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), a.size()) == 0));
}

} // namespace

void CommandRecycler::reclaim(CommandIndex& index) {
    while (!index.empty()) {
        CommandIndex::node_type entry = index.extract(index.begin());
        for (vq::RefPtr<ScriptCommand>& command : entry.mapped()) {
            giveBack(std::move(command));
        }
        // The list keeps its capacity for the next entry.
        entry.mapped().clear();
        _entries.push_back(std::move(entry));
    }
}

void CommandRecycler::giveBack(vq::RefPtr<ScriptCommand> command) {
    // Anyone else holding it may still read it: it stays as it is and goes with its last holder.
    if (!command || command->getReferenceCount() != 1) {
        return;
    }
    for (Spare& spare : _spares) {
        if (sameName(spare.name, command->_command)) {
            spare.commands.push_back(std::move(command));
            return;
        }
    }
    _spares.push_back({command->_command, {}});
    _spares.back().commands.push_back(std::move(command));
}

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

vq::RefPtr<ScriptCommand> CommandRecycler::makeCommand(std::u16string_view bracket) {
    ParsedSlot* slot = nullptr;
    if (bracket.size() <= kParsedUnits) {
        if (_parsed.empty()) {
            _parsed.resize(kParsedEntries);
        }
        slot = &_parsed[parsedSlot(bracket)];
        // Equality only: bytes compare faster than the unit-by-unit ordering of char16_t.
        if (slot->used && slot->text.size() == bracket.size() &&
            std::memcmp(slot->text.data(), bracket.data(), bracket.size() * sizeof(char16_t)) == 0) {
            if (slot->spare < _spares.size() && !_spares[slot->spare].commands.empty()) {
                std::vector<vq::RefPtr<ScriptCommand>>& spares = _spares[slot->spare].commands;
                vq::RefPtr<ScriptCommand> command = std::move(spares.back());
                spares.pop_back();
                setParsedOptions(*command, slot->parsed);
                return command;
            }
            _name = slot->parsed.name;
            vq::RefPtr<ScriptCommand> command = takeCommand();
            setParsedOptions(*command, slot->parsed);
            slot->spare = spareOf(_name);
            return command;
        }
    }
    MarkupParser::assignUtf8(_name, MarkupParser::CommandReader(bracket).name());
    vq::RefPtr<ScriptCommand> command = takeCommand();
    setOptions(*command, bracket);
    if (slot) {
        slot->text.assign(bracket.data(), bracket.size());
        slot->parsed.name = command->_command;
        slot->parsed.options.assign(command->_options.begin(), command->_options.end());
        slot->used = true;
        slot->spare = spareOf(_name);
    }
    return command;
}

void CommandRecycler::setParsedOptions(ScriptCommand& command, const Parsed& parsed) {
    ScriptCommand::OptionMap& options = command._options;
    const auto sameKey = [](const auto& held, const auto& wanted) { return held.first == wanted.first; };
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
        option.key() = key;
        option.mapped() = value;
        options.insert(options.end(), std::move(option));
    }
}

void CommandRecycler::setOptions(ScriptCommand& command, std::u16string_view bracket) {
    _written.clear();
    MarkupParser::CommandReader reader(bracket);
    std::u16string_view key, value;
    while (reader.nextOption(key, value)) {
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
    if (options.size() > _written.size()) {
        return false;
    }
    _found.clear();
    size_t distinct = 0;
    for (size_t i = 0; i < _written.size(); ++i) {
        MarkupParser::assignUtf8(_key, _written[i].first);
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
    if (distinct != options.size()) {
        return false;
    }
    // In the order written, so that a repeated key ends with its last value.
    for (size_t i = 0; i < _written.size(); ++i) {
        MarkupParser::assignUtf8(_found[i]->second, _written[i].second);
    }
    return true;
}

void CommandRecycler::setOption(ScriptCommand& command, std::u16string_view key, std::u16string_view value) {
    ScriptCommand::OptionMap& options = command._options;
    MarkupParser::assignUtf8(_key, key);
    if (const auto found = options.find(_key); found != options.end()) {
        MarkupParser::assignUtf8(found->second, value);
        return;
    }
    if (_options.empty()) {
        MarkupParser::assignUtf8(options[_key], value);
        return;
    }
    ScriptCommand::OptionMap::node_type option = std::move(_options.back());
    _options.pop_back();
    option.key() = _key;
    MarkupParser::assignUtf8(option.mapped(), value);
    options.insert(std::move(option));
}

void CommandRecycler::reclaimOptions(ScriptCommand& command) {
    ScriptCommand::OptionMap& options = command._options;
    while (!options.empty()) {
        _options.push_back(options.extract(options.begin()));
    }
}

void CommandRecycler::addToIndex(CommandIndex& index, int position, vq::RefPtr<ScriptCommand> command) {
    // Positions nearly always grow along the text: the end is the place to look first.
    auto place = index.end();
    if (!index.empty()) {
        const auto last = std::prev(index.end());
        if (last->first == position) {
            last->second.push_back(std::move(command));
            return;
        }
        if (last->first > position) {
            place = index.lower_bound(position);
            if (place->first == position) {
                place->second.push_back(std::move(command));
                return;
            }
        }
    }
    if (_entries.empty()) {
        index.emplace_hint(place, position, ScriptCommandList())->second.push_back(std::move(command));
        return;
    }
    CommandIndex::node_type entry = std::move(_entries.back());
    _entries.pop_back();
    entry.key() = position;
    entry.mapped().push_back(std::move(command));
    index.insert(place, std::move(entry));
}
