#pragma once

#include "engine/EngineView.h"

namespace malvor {

class TForm1;

// The engine's view of the main window: its board's texts, its boxes and
// status bar, and a repaint that lets no player input through.
class FormBoard : public EngineView {
public:
    explicit FormBoard(TForm1& form) : form_(form) {}

    std::string text(int col, int row) const override;
    void setText(int col, int row, std::string_view text) override;
    void showMessage(std::string_view text) override;
    void showError(std::string_view text) override;
    void setStatusPanel(int index, std::string_view text) override;
    void processEvents() override;

private:
    TForm1& form_;
};

} // namespace malvor
