#pragma once

#include "engine/EngineView.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace malvor {

// A board held in memory, for the command-line tool, tests and benchmarks:
// the texts, the last status of each panel and every box that was shown.
class MemoryBoard : public EngineView {
public:
    struct Message {
        bool error;
        std::string text;
    };

    MemoryBoard();

    // The line form Sudoku tools exchange (PuzzleLine); the reason for a
    // refused line in the command-line tool's words.
    static std::optional<MemoryBoard> fromLine(std::string_view line, std::string* error = nullptr);
    // The board as such a line; '.' for every cell without a digit 1..9.
    std::string toLine() const;

    std::string text(int col, int row) const override { return cells_[col * 9 + row]; }
// GCC 12 at -O3 sees an impossible overlap in std::string's copy of a short
// text inlined here (GCC bug 105329, fixed in GCC 13); the copy is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    void setText(int col, int row, std::string_view text) override {
        cells_[col * 9 + row].assign(text);
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    void showMessage(std::string_view text) override {
        messages.push_back({false, std::string(text)});
    }
    void showError(std::string_view text) override {
        messages.push_back({true, std::string(text)});
    }
    void setStatusPanel(int index, std::string_view text) override {
        if (index >= 0 && index < 3)
            status[index].assign(text);
    }
    void processEvents() override {
        ++repaints;
    }

    std::vector<Message> messages;
    std::array<std::string, 3> status;
    int repaints = 0;

private:
    std::array<std::string, 81> cells_;
};

} // namespace malvor
