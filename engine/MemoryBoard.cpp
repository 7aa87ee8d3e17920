#include "engine/MemoryBoard.h"

namespace malvor {

MemoryBoard::MemoryBoard() {
    cells_.fill(" ");
}

std::optional<MemoryBoard> MemoryBoard::fromLine(std::string_view line, std::string* error) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() != 81) {
        if (error)
            *error = "expected 81 cells, found " + std::to_string(line.size());
        return std::nullopt;
    }
    MemoryBoard board;
    for (int i = 0; i < 81; ++i) {
        const char ch = line[i];
        const int col = i % 9;
        const int row = i / 9;
        if (ch >= '1' && ch <= '9') {
            board.cells_[col * 9 + row] = std::string(1, ch);
        } else if (ch != '.' && ch != '0') {
            if (error)
                *error = "unexpected character '" + std::string(1, ch) + "' in cell " +
                         std::to_string(i + 1);
            return std::nullopt;
        }
    }
    return board;
}

std::string MemoryBoard::toLine() const {
    std::string line(81, '.');
    for (int i = 0; i < 81; ++i) {
        const std::string& text = cells_[(i % 9) * 9 + i / 9];
        if (text.size() == 1 && text[0] >= '1' && text[0] <= '9')
            line[i] = text[0];
    }
    return line;
}

} // namespace malvor
