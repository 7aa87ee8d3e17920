#include "ui/BoardInteraction.h"

#include "ui/BoardHistory.h"
#include "ui/BoardModel.h"

#include <algorithm>

namespace malvor {

BoardInteraction::BoardInteraction(BoardModel& board, BoardHistory& history, QObject* parent)
    : QObject(parent), board_(board), history_(history) {
    // The tint follows the digit of the cell pointed at, whoever changes it.
    connect(&board_, &BoardModel::cellChanged, this, [this](int col, int row) {
        if (col == highlightCol_ && row == highlightRow_)
            refreshHighlight();
    });
}

void BoardInteraction::setCursor(int col, int row) {
    col = std::clamp(col, 0, BoardModel::Size - 1);
    row = std::clamp(row, 0, BoardModel::Size - 1);
    if (col == cursorCol_ && row == cursorRow_)
        return;
    cursorCol_ = col;
    cursorRow_ = row;
    emit cursorMoved(col, row);
}

void BoardInteraction::moveCursor(int colSteps, int rowSteps) {
    pointAt(cursorCol_ + colSteps, cursorRow_ + rowSteps);
}

void BoardInteraction::showCursor() {
    if (cursorShown_)
        return;
    cursorShown_ = true;
    emit cursorShownChanged();
}

void BoardInteraction::pointAt(int col, int row) {
    setCursor(col, row);
    if (!highlighting_)
        return;
    highlightCol_ = cursorCol_;
    highlightRow_ = cursorRow_;
    refreshHighlight();
}

void BoardInteraction::setHighlighting(bool on) {
    highlighting_ = on;
    highlightCol_ = highlightRow_ = -1;
    refreshHighlight();
}

void BoardInteraction::refreshHighlight() {
    int digit = 0;
    if (highlighting_ && highlightCol_ >= 0) {
        digit = board_.cellNumber(highlightCol_, highlightRow_);
        if (digit < 1 || digit > 9)
            digit = 0;
    }
    if (digit == highlightDigit_)
        return;
    highlightDigit_ = digit;
    emit highlightDigitChanged(digit);
}

bool BoardInteraction::place(int col, int row, const QString& text) {
    emit entryStarted();
    if (board_.locked(col, row))
        return false;
    history_.enter(col, row, text);
    return true;
}

void BoardInteraction::typeDigit(int digit) {
    place(cursorCol_, cursorRow_, digit == 0 ? QStringLiteral(" ") : QString::number(digit));
    pointAt(cursorCol_, cursorRow_);
}

std::array<bool, 10> BoardInteraction::allowedDigits(int col, int row) const {
    std::array<bool, 10> used{};
    const int boxCol = 3 * (col / 3);
    const int boxRow = 3 * (row / 3);
    for (int i = 0; i < 9; ++i)
        for (const int n : {board_.cellNumber(col, i), board_.cellNumber(i, row),
                            board_.cellNumber(boxCol + i % 3, boxRow + i / 3)})
            if (n > 0 && n <= 9)
                used[n] = true;
    std::array<bool, 10> allowed{};
    for (int d = 1; d <= 9; ++d)
        allowed[d] = !used[d];
    return allowed;
}

QString BoardInteraction::candidateText(int col, int row) const {
    QString text = QString::fromUtf8("Válidos:  C: ") + QString::number(col + 1) +
                   QStringLiteral(" - L: ") + QString::number(row + 1) + QStringLiteral(" -> ");
    if (board_.cellNumber(col, row) != 0)
        return text + QStringLiteral("Preenchido.");
    const std::array<bool, 10> allowed = allowedDigits(col, row);
    for (int d = 1; d <= 9; ++d)
        if (allowed[d])
            text += u' ' + QString::number(d);
    return text;
}

void BoardInteraction::restart() {
    history_.reset();
    highlightCol_ = highlightRow_ = -1;
    refreshHighlight();
}

} // namespace malvor
