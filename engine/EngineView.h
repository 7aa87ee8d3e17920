#pragma once

#include <string>
#include <string_view>

namespace malvor {

// What the engine needs of the board on screen: the cell texts (UTF-8), the
// player's message boxes, the status bar and a chance to repaint. The main
// window implements it over its board; tools and tests over plain memory.
class EngineView {
public:
    virtual ~EngineView() = default;

    // Cells are addressed (column, row), both 0..8.
    virtual std::string text(int col, int row) const = 0;
    virtual void setText(int col, int row, std::string_view text) = 0;

    // A plain box with an OK button.
    virtual void showMessage(std::string_view text) = 0;
    // An error box with an OK button.
    virtual void showError(std::string_view text) = 0;

    // Status panel 0..2, shown at once.
    virtual void setStatusPanel(int /*index*/, std::string_view /*text*/) {}

    // Lets the window system handle pending events (repaint), without user input.
    virtual void processEvents() {}
};

} // namespace malvor
