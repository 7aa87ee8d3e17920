#pragma once

#include <QObject>
#include <QString>
#include <array>

namespace malvor {

class BoardHistory;
class BoardModel;

// How the player works on the board, whatever the device: the cursor (the
// cell the keyboard works on, which clicks move too), the same-digit
// highlighting, the one path by which the player's digits and notes reach
// the board, the digits a cell may still take, and the digits that clash. It knows no widget: the
// board view draws and reports what happens here, the main window wires its commands to it.
class BoardInteraction : public QObject {
    Q_OBJECT
public:
    BoardInteraction(BoardModel& board, BoardHistory& history, QObject* parent = nullptr);

    BoardModel& board() const { return board_; }

    int cursorCol() const { return cursorCol_; }
    int cursorRow() const { return cursorRow_; }
    // Moves the cursor; a place outside the board is brought to its nearest edge.
    void setCursor(int col, int row);
    // The player moves the cursor with the keys: pointing at each cell it reaches.
    void moveCursor(int colSteps, int rowSteps);
    // The cursor shows only once the player has used the keyboard on the
    // board; a game played with the mouse looks as it always did.
    bool cursorShown() const { return cursorShown_; }
    void showCursor();

    // The player points at a cell (a click, a right click, the cursor moved
    // or a digit typed there): the cursor goes there and, with highlighting on, every cell
    // holding the same digit is tinted until the player points elsewhere.
    void pointAt(int col, int row);
    void setHighlighting(bool on);
    bool highlighting() const { return highlighting_; }
    // The digit tinted now; 0 for none.
    int highlightDigit() const { return highlightDigit_; }

    // The player's entry of text (a digit, or " " to erase) into a cell, as
    // the number bar places it: the status note goes back to the notice, a
    // locked cell refuses (false), anything else is entered. In notes mode
    // a digit goes into the cell's notes instead.
    bool place(int col, int row, const QString& text);
    // A digit typed at the cursor, 1..9, or 0 to erase: the number bar's
    // entry at the cursor, whatever the number bar has armed.
    void typeDigit(int digit);
    // The text written into a cell as one step of the history, whatever
    // locks it (the candidate popup and the hint write here too). A digit
    // takes the place of the cell's notes and, with automatic clearing, of
    // the same digit's notes in its row, column and box; erasing empties the
    // notes too.
    void enter(int col, int row, const QString& text);

    // Pencils a candidate digit into a cell or rubs it out, as one step. Only
    // an open, empty cell takes notes (false otherwise).
    bool toggleNote(int col, int row, int digit);
    // Ctrl and a digit: a note at the cursor, whatever the mode.
    void typeNote(int digit);
    // Notes mode: the number bar's digits and the typed ones go into the notes.
    void setNotesMode(bool on);
    bool notesMode() const { return notesMode_; }
    void setAutoClearNotes(bool on) { autoClearNotes_ = on; }
    bool autoClearNotes() const { return autoClearNotes_; }
    // Every empty cell's notes become the digits its row, column and box
    // still allow; filled cells keep none. One step of the history.
    void fillNotes();

    // With the option on, the row, column and box of the cell the player
    // points at are tinted; nothing shows until the player points at a cell
    // or uses the keyboard on the board.
    void setLineHighlighting(bool on);
    bool lineHighlighting() const { return lineHighlighting_; }
    // Whether the cell lies in the tinted row, column or box now.
    bool inHighlightedLines(int col, int row) const;

    // Cells (row by row) whose digit repeats in their row, column or box.
    std::array<bool, 81> clashes() const;
    // Empty cells (row by row) that no digit fits: their row, column and box
    // hold all nine.
    std::array<bool, 81> deadEnds() const;
    // With the option on, the player's clashing digits and the empty cells
    // no digit fits show at once.
    void setShowClashes(bool on);
    bool showClashes() const { return showClashes_; }
    // A command found the board wrong: its clashing cells, givens too, are
    // marked until the board next changes.
    void markClashes();
    // A command found one cell wrong (a digit the solution lacks, an empty
    // cell no digit fits): marked as a clash until the board next changes.
    void markCell(int col, int row);
    bool clashesMarked() const { return clashesMarked_; }
    // The cells drawn as clashes now, row by row.
    std::array<bool, 81> shownClashes() const;

    // What a hint past the singles shows, row by row, until the board next
    // changes: the cells of its pattern, the notes its step took away, and a
    // note the player took away that the solution needs (bit d for digit d).
    struct HintMarks {
        std::array<bool, 81> pattern{};
        std::array<quint16, 81> removed{};
        std::array<quint16, 81> missing{};
        bool operator==(const HintMarks&) const = default;
    };
    void showHint(const HintMarks& marks);
    const HintMarks& hintMarks() const { return hintMarks_; }

    // The digits 1..9 (by index) that the cell's row, column and box leave
    // free, counting every digit in them, given or not.
    std::array<bool, 10> allowedDigits(int col, int row) const;
    // The candidate line of the status bar for the cell: where it is and the
    // digits it may take, or that it is filled.
    QString candidateText(int col, int row) const;

    // A command has set the board, not the player: the history starts afresh
    // and the highlighting waits for the player to point at a cell again.
    void restart();
    // A command changed the board: the highlighting waits for the player.
    void endHighlight();

signals:
    void cursorMoved(int col, int row);
    void cursorShownChanged();
    void highlightDigitChanged(int digit);
    // An entry starts: the status bar shows its notice again.
    void entryStarted();
    void notesModeChanged(bool on);
    // The tinted row, column and box may have changed.
    void linesChanged();
    // Which cells show as clashes may have changed.
    void clashesChanged();
    // The cells whose hint marks came or went, row by row.
    void hintMarksChanged(const std::array<bool, 81>& cells);
    // The player's entry was refused: the cell is a given, or a note met a filled cell.
    void entryRefused(int col, int row);

private:
    void refreshHighlight();
    void markPointed();

    BoardModel& board_;
    BoardHistory& history_;
    int cursorCol_ = 0;
    int cursorRow_ = 0;
    bool cursorShown_ = false;
    bool lineHighlighting_ = false;
    // The player has pointed at a cell, or used the keys, in this run.
    bool pointed_ = false;
    bool highlighting_ = false;
    // The cell pointed at last while highlighting is on; -1: none.
    int highlightCol_ = -1;
    int highlightRow_ = -1;
    int highlightDigit_ = 0;
    bool notesMode_ = false;
    bool autoClearNotes_ = true;
    bool showClashes_ = false;
    bool clashesMarked_ = false;
    // The cells marked, row by row, while clashesMarked_.
    std::array<bool, 81> marked_{};
    HintMarks hintMarks_;
};

} // namespace malvor
