#pragma once

#include <QColor>
#include <QFrame>
#include <QWidget>
#include <array>

namespace malvor {

class BoardModel;

// The 9 x 9 board view: draws the model's cells and reports clicks on them.
// It never changes a cell itself; the main window's commands do.
//
// A 1-pixel black frame runs round the board; the cells and the box dividers
// lie inside it, in the client area, whose coordinates are the board's
// coordinates. Each cell's silver grid line is its last pixel column and row,
// where a divider covers it; the last column and row need none, the frame
// closes them, so the four sides look alike at every size.
class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(BoardModel& model, QWidget* parent = nullptr);

    BoardModel& model() const { return model_; }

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

    int currentCol() const { return currentCol_; }
    int currentRow() const { return currentRow_; }
    void setCurrentCell(int col, int row);

    // Shape1..Shape4: the box dividers, placed in board (client) coordinates.
    QFrame* shape(int index) const { return shapes_.at(index); }

signals:
    void cellClicked(int col, int row);
    // A right press on a cell, before any popup would open.
    void cellRightClicked(int col, int row, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    BoardModel& model_;
    int colWidth_ = 44;
    int rowHeight_ = 44;
    int currentCol_ = 0;
    int currentRow_ = 0;
    int pressedCol_ = -1;
    int pressedRow_ = -1;
    std::array<QColor, 81> backgrounds_;
    int highlightDigit_ = 0;
    QWidget* client_ = nullptr;
    std::array<QFrame*, 4> shapes_{};
};

} // namespace malvor
