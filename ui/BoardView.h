#pragma once

#include <QColor>
#include <QFrame>
#include <QWidget>
#include <array>

namespace malvor {

class BoardModel;

// The 9 x 9 board view: draws the model's cells and reports clicks on them.
// It never changes a cell itself; the main window's commands do.
class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(BoardModel& model, QWidget* parent = nullptr);

    BoardModel& model() const { return model_; }

    // Every column gets the one width and every row the one height.
    void setCellSize(int width, int height);
    int colWidth() const { return colWidth_; }
    int rowHeight() const { return rowHeight_; }
    QRect cellRect(int col, int row) const;
    // The cell under a point of the view, or false outside the cells.
    bool cellAt(const QPoint& pos, int& col, int& row) const;

    // An invalid colour means the board's default (window) colour.
    void setCellBackground(int col, int row, const QColor& colour);
    QColor cellBackground(int col, int row) const;

    Qt::Alignment cellAlignment(int col, int row) const;

    int currentCol() const { return currentCol_; }
    int currentRow() const { return currentRow_; }
    void setCurrentCell(int col, int row);

    // Shape1..Shape4: the box dividers, children of the view.
    QFrame* shape(int index) const { return shapes_.at(index); }

signals:
    void cellClicked(int col, int row);
    // A right press on a cell, before any popup would open.
    void cellRightClicked(int col, int row, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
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
    std::array<QFrame*, 4> shapes_{};
};

} // namespace malvor
