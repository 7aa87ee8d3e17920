/*
 * Connects the engine to the main window: board texts, message and error boxes and status panels
 * each go straight through to the window, with the engine's UTF-8 string_view text turned into
 * QString and back into std::string. Nothing is kept between calls.
 */
#include "engine/windows/FormBoard.h"

#include "ui/DialogSeam.h"
#include "ui/SuMain.h"

#include <QCoreApplication>

namespace malvor {
namespace {

// Reads by data and size, not up to a terminator, since a string_view need not end in a null
// character.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::string FormBoard::text(int col, int row) const {
    return form_.board().text(col, row).toStdString();
}

void FormBoard::setText(int col, int row, std::string_view text) {
    form_.board().setText(col, row, fromUtf8(text));
}

void FormBoard::showMessage(std::string_view text) {
    malvor::showMessage(&form_, fromUtf8(text));
}

void FormBoard::showError(std::string_view text) {
    malvor::showError(&form_, fromUtf8(text));
}

void FormBoard::setStatusPanel(int index, std::string_view text) {
    form_.setStatusPanel(index, fromUtf8(text));
}

void FormBoard::processEvents() {
    // The board repaints; no command can start in the middle of a solve.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace malvor
