#include "ui/BoardView.h"

#include "ui/BoardModel.h"

#include <QMouseEvent>
#include <QPainter>

namespace malvor {

namespace {
const QColor GridLineColour(0xC0, 0xC0, 0xC0); // silver
}

BoardView::BoardView(BoardModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("StringGridData"));
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPixelSize(16);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int i = 0; i < 4; ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        line->setFrameShape(QFrame::NoFrame);
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, Qt::black);
        line->setPalette(palette);
        // The dividers lie over cells; clicks must reach the cell below.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        shapes_[i] = line;
    }
    connect(&model_, &BoardModel::cellChanged, this,
            [this](int col, int row) { update(cellRect(col, row)); });
}

void BoardView::setCellSize(int width, int height) {
    colWidth_ = width;
    rowHeight_ = height;
    update();
}

QRect BoardView::cellRect(int col, int row) const {
    return QRect(col * colWidth_, row * rowHeight_, colWidth_, rowHeight_);
}

bool BoardView::cellAt(const QPoint& pos, int& col, int& row) const {
    if (pos.x() < 0 || pos.y() < 0)
        return false;
    col = pos.x() / colWidth_;
    row = pos.y() / rowHeight_;
    return col < 9 && row < 9;
}

void BoardView::setCellBackground(int col, int row, const QColor& colour) {
    backgrounds_.at(row * 9 + col) = colour;
    update(cellRect(col, row));
}

QColor BoardView::cellBackground(int col, int row) const {
    const QColor& colour = backgrounds_.at(row * 9 + col);
    return colour.isValid() ? colour : palette().color(QPalette::Base);
}

Qt::Alignment BoardView::cellAlignment(int col, int) const {
    return col < 9 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

void BoardView::setCurrentCell(int col, int row) {
    currentCol_ = col;
    currentRow_ = row;
}

void BoardView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    painter.setFont(font());
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            const QRect cell = cellRect(col, row);
            if (!cell.intersects(event->rect()))
                continue;
            painter.fillRect(cell, cellBackground(col, row));
            // The grid line is the last pixel column and row of each cell.
            painter.fillRect(cell.right(), cell.top(), 1, cell.height(), GridLineColour);
            painter.fillRect(cell.left(), cell.bottom(), cell.width(), 1, GridLineColour);
            const QString text = model_.text(col, row);
            if (text.trimmed().isEmpty())
                continue;
            const QColor colour = model_.colour(col, row);
            painter.setPen(colour.isValid() ? colour : QColor(Qt::black));
            painter.drawText(cell.adjusted(0, 0, -1, -1), int(cellAlignment(col, row)), text);
        }
    }
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    int col = 0, row = 0;
    if (!cellAt(event->position().toPoint(), col, row)) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        pressedCol_ = col;
        pressedRow_ = row;
        setCurrentCell(col, row);
    } else if (event->button() == Qt::RightButton) {
        emit cellRightClicked(col, row, event->globalPosition().toPoint());
    }
    event->accept();
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    int col = 0, row = 0;
    const bool onCell = cellAt(event->position().toPoint(), col, row);
    if (event->button() == Qt::LeftButton && onCell && col == pressedCol_ && row == pressedRow_) {
        pressedCol_ = pressedRow_ = -1;
        emit cellClicked(col, row);
    }
    event->accept();
}

} // namespace malvor
