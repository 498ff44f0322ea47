#pragma once

#include "story/script/ScriptCommand.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

// The commands of one text by the position of the letter that stands for
// each, counted in UTF-16 units of the text as shown, in position order.
//
// A text gives its commands in the order of their letters, so the entries sit
// in one vector, each added at the end; a lookup is a binary search. Entries
// past size() are storage kept from an emptied index: their lists keep their
// capacity, so that the next text of the same shape allocates nothing.
class CommandIndex {
public:
    using value_type = std::pair<int, ScriptCommandList>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    CommandIndex() = default;
    CommandIndex(const CommandIndex& other) : _entries(other.begin(), other.end()), _size(other._size) {}
    CommandIndex(CommandIndex&& other) noexcept : _entries(std::move(other._entries)), _size(other._size) {
        other._entries.clear();
        other._size = 0;
    }
    CommandIndex& operator=(const CommandIndex& other) {
        if (this != &other) {
            *this = CommandIndex(other);
        }
        return *this;
    }
    CommandIndex& operator=(CommandIndex&& other) noexcept {
        if (this != &other) {
            _entries = std::move(other._entries);
            _size = other._size;
            other._entries.clear();
            other._size = 0;
        }
        return *this;
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.begin() + static_cast<std::ptrdiff_t>(_size); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.begin() + static_cast<std::ptrdiff_t>(_size); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }

    const_iterator find(int position) const {
        const const_iterator at = lowerBound(position);
        return at != end() && at->first == position ? at : end();
    }
    size_t count(int position) const { return find(position) == end() ? 0 : 1; }
    // The list at that position, which must be there.
    const ScriptCommandList& at(int position) const {
        const const_iterator found = find(position);
        if (found == end()) {
            throw std::out_of_range("no commands at that position");
        }
        return found->second;
    }

    // The list at that position, made empty when there is none.
    ScriptCommandList& operator[](int position) { return listAt(position); }
    // Adds the list at that position unless one is there; true when it was added.
    bool emplace(int position, ScriptCommandList commands) {
        const size_t before = _size;
        ScriptCommandList& list = listAt(position);
        if (_size == before) {
            return false;
        }
        list = std::move(commands);
        return true;
    }
    // Appends a command to the list at that position.
    void add(int position, vq::RefPtr<ScriptCommand> command) { listAt(position).push_back(std::move(command)); }

    // Empties the index, handing each command to take (which may keep it) and
    // keeping the entries' storage.
    template <typename Take>
    void drain(Take&& take) {
        for (size_t i = 0; i < _size; ++i) {
            for (vq::RefPtr<ScriptCommand>& command : _entries[i].second) {
                take(std::move(command));
            }
            _entries[i].second.clear();
        }
        _size = 0;
    }
    void clear() {
        drain([](vq::RefPtr<ScriptCommand>) {});
    }
    // Whether it has storage of its own to fill.
    bool hasStorage() const { return _entries.size() > _size; }

private:
    const_iterator lowerBound(int position) const {
        return std::lower_bound(begin(), end(), position,
                                [](const value_type& entry, int wanted) { return entry.first < wanted; });
    }

    ScriptCommandList& listAt(int position) {
        // Positions nearly always grow along the text: the end is the place to look first.
        if (_size > 0 && _entries[_size - 1].first == position) {
            return _entries[_size - 1].second;
        }
        size_t at = _size;
        if (_size > 0 && _entries[_size - 1].first > position) {
            at = static_cast<size_t>(lowerBound(position) - begin());
            if (_entries[at].first == position) {
                return _entries[at].second;
            }
        }
        if (_size == _entries.size()) {
            _entries.emplace_back();
        }
        // The spare entry past the end moves into place with its storage.
        std::rotate(_entries.begin() + static_cast<std::ptrdiff_t>(at),
                    _entries.begin() + static_cast<std::ptrdiff_t>(_size),
                    _entries.begin() + static_cast<std::ptrdiff_t>(_size) + 1);
        ++_size;
        _entries[at].first = position;
        return _entries[at].second;
    }

    std::vector<value_type> _entries;
    size_t _size = 0;
};
