#pragma once

#include <QString>
#include <chrono>

namespace malvor {

// The clipboard's text, asked of the program that holds it with one bounded
// wait in all: a holder that never answers keeps the window waiting no
// longer than the limit. Meanwhile the window repaints, its timers run and
// an ending signal is taken; the player's keys and clicks wait.
struct ClipboardText {
    enum class Outcome {
        Text,     // text holds what the clipboard has (empty: nothing as text)
        TooLong,  // more than `longest` bytes: no puzzle line is that long
        NoAnswer, // its holder did not answer within the limit
    };
    Outcome outcome = Outcome::Text;
    QString text;
};

ClipboardText readClipboardText(std::chrono::milliseconds limit, qsizetype longest);

} // namespace malvor
