#pragma once

#include <QColor>
#include <QFrame>
#include <QWidget>
#include <array>

class QPainter;

namespace malvor {

class BoardInteraction;
class BoardModel;

// The 9 x 9 board view: draws the model's cells and the cursor, reports
// clicks on cells and hands the keys played on it to the board interaction.
// It never changes a cell itself; the interaction and the commands do.
//
// A 1-pixel black frame runs round the board; the cells and the box dividers
// lie inside it, in the client area, whose coordinates are the board's
// coordinates. Each cell's silver grid line is its last pixel column and row,
// where a divider covers it; the last column and row need none, the frame
// closes them, so the four sides look alike at every size.
class BoardView : public QWidget {
    Q_OBJECT
public:
    BoardView(BoardModel& model, BoardInteraction& interaction, QWidget* parent = nullptr);

    BoardModel& model() const { return model_; }
    BoardInteraction& interaction() const { return interaction_; }

    static constexpr int FrameWidth = 1;

    // Every column gets the one width and every row the one height.
    void setCellSize(int width, int height);
    int colWidth() const { return colWidth_; }
    int rowHeight() const { return rowHeight_; }
    // A cell's pixels in the view, grid line included; the last column and
    // row reach the frame.
    QRect cellRect(int col, int row) const;
    // The cell under a point of the view, or false outside the cells.
    bool cellAt(const QPoint& pos, int& col, int& row) const;
    // The area inside the frame, in view coordinates; the dividers' parent covers it.
    QRect clientRect() const;

    // An invalid colour means the board's default (window) colour.
    void setCellBackground(int col, int row, const QColor& colour);
    QColor cellBackground(int col, int row) const;

    Qt::Alignment cellAlignment(int col, int row) const;

    // Every cell holding this digit is tinted; 0 tints none.
    void setHighlightDigit(int digit);
    int highlightDigit() const { return highlightDigit_; }
    // A box shade with the tint over it: the givens' blue stays readable on both.
    static QColor tinted(const QColor& background);
    // A box shade under the row, column and box highlight: lighter than the
    // same-digit tint, and every digit and note stays readable on it.
    static QColor lineTinted(const QColor& background);
    // A box shade under a hint's pattern: apart from both other tints, and
    // every digit, note and mark stays readable on it.
    static QColor hintTinted(const QColor& background);
    // The colour a cell is filled with now, the highlights included.
    QColor cellFill(int col, int row) const;
    // The frame round the cursor's cell, clear against both box shades and the tint.
    static QColor cursorColour();
    // A digit that clashes, and the player's notes: readable on every shade.
    static QColor clashColour();
    static QColor noteColour();
    // Whether the cell's digit is drawn as a clash.
    bool clashShown(int col, int row) const { return clashesShown_.at(row * 9 + col); }
    // Where the note for a digit 1..9 is drawn in a cell: three rows of three,
    // inside the cursor's frame.
    QRect noteRect(int col, int row, int digit) const;
    // The cursor's frame round a cell, and how thick it is drawn.
    QRect cursorFrame(int col, int row) const;
    int cursorThickness() const;
    // Whether the cursor's frame is drawn: once the keyboard was used on the
    // board, while the board has the focus.
    bool cursorDrawn() const;

    // The current cell: the cursor.
    int currentCol() const;
    int currentRow() const;
    void setCurrentCell(int col, int row);

    // Paused, the board shows only "Pausa": no digit, note or box. A click
    // or a key on it asks for the game back (resumeRequested) and plays nothing.
    void setPaused(bool on);
    bool paused() const { return paused_; }

    // Forgets the changes not yet told (cellsSpoken): a batch's boards are no news.
    void dropNews();

    // Shape1..Shape4: the box dividers, placed in board (client) coordinates.
    QFrame* shape(int index) const { return shapes_.at(index); }

signals:
    void cellClicked(int col, int row);
    // A right press on a cell, before any popup would open.
    void cellRightClicked(int col, int row, const QPoint& globalPos);
    // The context menu key (or Shift+F10) asked for the cell's popup, at the cursor.
    void cellMenuRequested(int col, int row, const QPoint& globalPos);
    // What the cells that changed in one turn now say, for a screen reader
    // to speak (see boardNews); sent when the program waits for the player
    // again, only while an assistive technology listens.
    void cellsSpoken(const QString& text);
    // A click or a key on the paused board.
    void resumeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // True when the key was one the board plays.
    bool playKey(const QKeyEvent& event);
    // Tells assistive technologies that the cursor's cell has the focus.
    void announceCursor();
    // Tells them a cell's name changed; clash: its clash mark came or went.
    void announceName(int col, int row, bool clash = false);
    // The entry refused on a cell is told with the cell's name.
    void announceRefusal(int col, int row);
    // An arrow met the board's edge: the cursor's cell is told again, at the edge.
    void announceEdge(int col, int row);
    // Sends the turn's news (cellsSpoken) once the turn is over.
    void queueNews();
    void sendNews();
    // The focus has said, or is about to say, the cursor's cell as it is now.
    bool focusTellsCursor() const;
    // A menu has the keys and is handing them back.
    bool focusOnItsWay() const;
    // Takes the clashes to draw from the interaction; the cells that change are redrawn.
    void refreshClashes();
    void drawEmptyMark(QPainter& painter, int col, int row) const;
    // The notes of an empty cell, with the hint's struck and missing ones.
    void drawNotes(QPainter& painter, int col, int row) const;
    // Tells assistive technologies that a cell's name changed, without news.
    void renameCell(int col, int row);

    BoardModel& model_;
    BoardInteraction& interaction_;
    int colWidth_ = 44;
    int rowHeight_ = 44;
    int pressedCol_ = -1;
    int pressedRow_ = -1;
    std::array<QColor, 81> backgrounds_;
    int highlightDigit_ = 0;
    std::array<bool, 81> clashesShown_{};
    // The turn's news so far, by cell: changed, clash mark changed, refused, edge met.
    std::array<bool, 81> newsChanged_{};
    std::array<bool, 81> newsClash_{};
    int newsRefused_ = -1;
    int newsEdge_ = -1;
    // The cursor's cell as the focus last told it, until the turn's news is sent; and
    // whether a focus that came back has still to tell it. The news leaves out what
    // the focus says: one cell, one speech.
    int focusTold_ = -1;
    QString focusToldName_;
    bool focusTellPending_ = false;
    // The cell a screen reader's focus was last given, and whether its focus went
    // elsewhere since; popupWatch_ learns whether a popup took it.
    int lastFocusCell_ = -1;
    bool focusLeft_ = true;
    QMetaObject::Connection popupWatch_;
    // How often the news waited for the focus to leave a menu.
    int newsWaits_ = 0;
    bool paused_ = false;
    bool newsQueued_ = false;
    QWidget* client_ = nullptr;
    std::array<QFrame*, 4> shapes_{};
};

} // namespace malvor
