#pragma once

#include <cstddef>
#include <string>

namespace vq {

// Text from outside the program (an input file, typed text, an argument)
// made fit to echo in a log line: control characters and invalid UTF-8
// bytes are written as escapes (\n, \t, \r, \\, \xNN, \u{NNNN} for C1
// controls and bidirectional overrides), so nothing reaches the terminal as
// a command, and a value longer than `maxBytes` is cut at a letter with the
// number of bytes left out: "abc… (+1234 bytes)".
std::string printableText(const std::string& text, size_t maxBytes = 160);

// A whole log line made safe for the terminal and the log file, whatever it
// repeats: the same escapes for control characters (a tab excepted), hidden
// controls and invalid UTF-8, but a backslash is left alone (text already
// escaped stays as it was) and nothing is cut. A line feed becomes "\n", so a
// line can never pose as another one.
std::string terminalSafeLine(const std::string& line);

} // namespace vq
