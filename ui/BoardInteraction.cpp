/*
 * Turns the player's pointing, typing and commands into cursor, highlight, notes and clash state
 * over a BoardModel, writing through BoardHistory so that each entry is one step. The
 * constructor's cellChanged handler keeps the same-digit tint current and drops command marks and
 * hint marks on every board change. place() and typeDigit() send digits to toggleNote() in notes
 * mode and to enter() otherwise; enter() wraps the history write and the clearing of notes in one
 * Recording. clashes(), deadEnds() and allowedDigits() scan rows, columns and boxes on each call,
 * and shownClashes() merges them with the marks for the view.
 */
#include "ui/BoardInteraction.h"

#include "ui/BoardHistory.h"
#include "ui/BoardModel.h"

#include <algorithm>
#include <utility>

namespace malvor {

BoardInteraction::BoardInteraction(BoardModel& board, BoardHistory& history, QObject* parent)
    : QObject(parent), board_(board), history_(history) {
    // The tint follows the digit of the cell pointed at, whoever changes it.
    connect(&board_, &BoardModel::cellChanged, this, [this](int col, int row) {
        // The tinted digit is read again only when the pointed cell itself changed.
        if (col == highlightCol_ && row == highlightRow_)
            refreshHighlight();
        // Marks are the answer about one board; any change ends them.
        const bool wereMarked = std::exchange(clashesMarked_, false);
        if (wereMarked || showClashes_)
            emit clashesChanged();
        // Clearing the hint marks emits only if some were shown.
        showHint({});
    });
}

void BoardInteraction::setCursor(int col, int row) {
    // Clamping keeps the cursor on the board, so (-1, 9) becomes (0, 8).
    col = std::clamp(col, 0, BoardModel::Size - 1);
    row = std::clamp(row, 0, BoardModel::Size - 1);
    if (col == cursorCol_ && row == cursorRow_)
        return;
    cursorCol_ = col;
    cursorRow_ = row;
    emit cursorMoved(col, row);
}

void BoardInteraction::moveCursor(int colSteps, int rowSteps) {
    // Goes through pointAt rather than setCursor, so a cell reached by the keys is pointed at: it
    // is tinted and its lines show.
    pointAt(cursorCol_ + colSteps, cursorRow_ + rowSteps);
}

void BoardInteraction::showCursor() {
    // Marks the board as pointed at before the early return, so every call counts, not just the
    // first.
    markPointed();
    if (cursorShown_)
        return;
    cursorShown_ = true;
    emit cursorShownChanged();
}

void BoardInteraction::markPointed() {
    // std::exchange makes only the first pointing emit, and only when line highlighting is on.
    if (std::exchange(pointed_, true) || !lineHighlighting_)
        return;
    emit linesChanged();
}

void BoardInteraction::setLineHighlighting(bool on) {
    if (on == lineHighlighting_)
        return;
    lineHighlighting_ = on;
    emit linesChanged();
}

bool BoardInteraction::inHighlightedLines(int col, int row) const {
    if (!lineHighlighting_ || !pointed_)
        return false;
    // Box test by integer division: the cell (4,7) and the cursor (5,6) share box column 1 and box
    // row 2.
    return col == cursorCol_ || row == cursorRow_ ||
           (col / 3 == cursorCol_ / 3 && row / 3 == cursorRow_ / 3);
}

void BoardInteraction::pointAt(int col, int row) {
    setCursor(col, row);
    markPointed();
    if (!highlighting_)
        return;
    highlightCol_ = cursorCol_;
    highlightRow_ = cursorRow_;
    refreshHighlight();
}

void BoardInteraction::setHighlighting(bool on) {
    highlighting_ = on;
    // Both turning the option on and turning it off forget the pointed cell, so nothing is tinted
    // until the player points again.
    highlightCol_ = highlightRow_ = -1;
    refreshHighlight();
}

void BoardInteraction::refreshHighlight() {
    int digit = 0;
    if (highlighting_ && highlightCol_ >= 0) {
        // Anything outside 1..9, such as the text "12", tints nothing.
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
    const int digit = BoardModel::numberOf(text);
    // In notes mode only the digits 1..9 are diverted; " " still erases the cell through the
    // normal path.
    if (notesMode_ && digit >= 1 && digit <= 9)
        return toggleNote(col, row, digit);
    // Emitted before the lock check, so a refused entry also restores the status notice.
    emit entryStarted();
    if (board_.locked(col, row)) {
        emit entryRefused(col, row);
        return false;
    }
    enter(col, row, text);
    return true;
}

void BoardInteraction::typeDigit(int digit) {
    // 0 becomes " ", which numberOf reads as 0, so the cell is erased.
    place(cursorCol_, cursorRow_, digit == 0 ? QStringLiteral(" ") : QString::number(digit));
    // Typing counts as pointing at the cell, so the tint follows the digit just typed.
    pointAt(cursorCol_, cursorRow_);
}

void BoardInteraction::enter(int col, int row, const QString& text) {
    // A locked cell gets no step and no note clearing: history_.enter() writes it and forgets the
    // history.
    if (board_.locked(col, row)) {
        history_.enter(col, row, text);
        return;
    }
    // One step spans the text write and every note it clears, so a single undo restores them all;
    // history_.enter()'s own Recording nests into this one.
    const BoardHistory::Recording step(history_);
    history_.enter(col, row, text);
    const int digit = BoardModel::numberOf(text);
    // Erasing clears the notes here; writing a digit already clears them in setText.
    if (digit == 0)
        board_.setNotes(col, row, 0);
    if (!autoClearNotes_ || digit < 1 || digit > 9)
        return;
    // Same bit layout as AllNotes: digit 5 gives 0x20.
    const quint16 bit = quint16(1u << digit);
    const int boxCol = 3 * (col / 3);
    const int boxRow = 3 * (row / 3);
    // Each i visits one cell of the column, one of the row and one of the box; cells seen twice
    // are harmless because setNotes is silent when nothing changes.
    for (int i = 0; i < 9; ++i)
        for (const auto& [c, r] :
             {std::pair{col, i}, std::pair{i, row}, std::pair{boxCol + i % 3, boxRow + i / 3}})
            board_.setNotes(c, r, board_.notes(c, r) & ~bit);
}

bool BoardInteraction::toggleNote(int col, int row, int digit) {
    emit entryStarted();
    if (digit < 1 || digit > 9)
        return false;
    // Notes go only into unlocked cells that hold no number.
    if (board_.locked(col, row) || board_.cellNumber(col, row) != 0) {
        emit entryRefused(col, row);
        return false;
    }
    const BoardHistory::Recording step(history_);
    // XOR toggles only this digit's bit.
    board_.setNotes(col, row, board_.notes(col, row) ^ quint16(1u << digit));
    return true;
}

void BoardInteraction::fillNotes() {
    emit entryStarted();
    // One Recording over all 81 cells makes the whole fill one undo step.
    const BoardHistory::Recording step(history_);
    for (int row = 0; row < BoardModel::Size; ++row)
        for (int col = 0; col < BoardModel::Size; ++col) {
            quint16 notes = 0;
            if (board_.cellNumber(col, row) == 0) {
                const std::array<bool, 10> allowed = allowedDigits(col, row);
                for (int d = 1; d <= 9; ++d)
                    if (allowed[d])
                        notes |= quint16(1u << d);
            }
            board_.setNotes(col, row, notes);
        }
}

void BoardInteraction::typeNote(int digit) {
    toggleNote(cursorCol_, cursorRow_, digit);
    pointAt(cursorCol_, cursorRow_);
}

void BoardInteraction::setNotesMode(bool on) {
    if (on == notesMode_)
        return;
    notesMode_ = on;
    emit notesModeChanged(on);
}

std::array<bool, 81> BoardInteraction::clashes() const {
    std::array<bool, 81> clash{};
    // Each unit: nine cells, by the unit's number and the cell's place in it.
    const auto cellOf = [](int kind, int unit, int i) {
        switch (kind) {
        case 0:
            return BoardModel::index(i, unit); // row
        case 1:
            return BoardModel::index(unit, i); // column
        default:
            return BoardModel::index(3 * (unit % 3) + i % 3, 3 * (unit / 3) + i / 3);
        }
    };
    for (int kind = 0; kind < 3; ++kind)
        for (int unit = 0; unit < 9; ++unit)
            for (int i = 0; i < 9; ++i)
                for (int j = i + 1; j < 9; ++j) {
                    const int a = cellOf(kind, unit, i);
                    const int b = cellOf(kind, unit, j);
                    const int n = board_.cellNumber(BoardModel::colOf(a), BoardModel::rowOf(a));
                    if (n >= 1 && n <= 9 &&
                        n == board_.cellNumber(BoardModel::colOf(b), BoardModel::rowOf(b)))
                        clash[a] = clash[b] = true;
                }
    return clash;
}

std::array<bool, 81> BoardInteraction::deadEnds() const {
    std::array<bool, 81> dead{};
    for (int i = 0; i < BoardModel::CellCount; ++i) {
        const int col = BoardModel::colOf(i);
        const int row = BoardModel::rowOf(i);
        if (board_.cellNumber(col, row) != 0)
            continue;
        const std::array<bool, 10> allowed = allowedDigits(col, row);
        // Index 0 is skipped: a cell is a dead end when none of 1..9 is allowed.
        dead[i] = std::none_of(allowed.begin() + 1, allowed.end(), [](bool a) { return a; });
    }
    return dead;
}

void BoardInteraction::setShowClashes(bool on) {
    if (on == showClashes_)
        return;
    showClashes_ = on;
    emit clashesChanged();
}

void BoardInteraction::markClashes() {
    marked_ = clashes();
    clashesMarked_ = true;
    emit clashesChanged();
}

void BoardInteraction::markCell(int col, int row) {
    // Clearing first leaves exactly one marked cell; index() throws for a place outside the board.
    marked_ = {};
    marked_.at(BoardModel::index(col, row)) = true;
    clashesMarked_ = true;
    emit clashesChanged();
}

void BoardInteraction::showHint(const HintMarks& marks) {
    if (marks == hintMarks_)
        return;
    // A cell counts as changed if any of its three marks differs, so the view repaints only those
    // cells.
    std::array<bool, 81> changed{};
    for (int i = 0; i < BoardModel::CellCount; ++i)
        changed[i] = marks.pattern[i] != hintMarks_.pattern[i] ||
                     marks.removed[i] != hintMarks_.removed[i] ||
                     marks.missing[i] != hintMarks_.missing[i];
    hintMarks_ = marks;
    emit hintMarksChanged(changed);
}

std::array<bool, 81> BoardInteraction::shownClashes() const {
    std::array<bool, 81> shown{};
    // Marks set by commands show whether or not the option is on.
    if (clashesMarked_)
        shown = marked_;
    if (!showClashes_)
        return shown;
    // The option shows the player's own digits; givens keep their blue.
    const std::array<bool, 81> clash = clashes();
    const std::array<bool, 81> dead = deadEnds();
    for (int i = 0; i < BoardModel::CellCount; ++i)
        shown[i] = shown[i] || dead[i] ||
                   (clash[i] && !board_.locked(BoardModel::colOf(i), BoardModel::rowOf(i)));
    return shown;
}

std::array<bool, 10> BoardInteraction::allowedDigits(int col, int row) const {
    std::array<bool, 10> used{};
    const int boxCol = 3 * (col / 3);
    const int boxRow = 3 * (row / 3);
    // The cell's own number counts as used, so a filled cell allows none of its own digit;
    // candidateText() and fillNotes() handle filled cells before relying on this.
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
    // A filled cell reports that it is filled instead of listing candidates.
    if (board_.cellNumber(col, row) != 0)
        return text + QStringLiteral("Preenchido.");
    const std::array<bool, 10> allowed = allowedDigits(col, row);
    for (int d = 1; d <= 9; ++d)
        if (allowed[d])
            text += u' ' + QString::number(d);
    return text;
}

void BoardInteraction::restart() {
    // The history is reset first, then the tint waits for the next pointing.
    history_.reset();
    endHighlight();
}

void BoardInteraction::endHighlight() {
    highlightCol_ = highlightRow_ = -1;
    refreshHighlight();
}

} // namespace malvor
