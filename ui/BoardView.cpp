#include "ui/BoardView.h"

#include "ui/BoardModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace malvor {

namespace {
const QColor GridLineColour(0xC0, 0xC0, 0xC0); // silver
const QColor FrameColour(Qt::black);           // as the box dividers
// Gold, laid half over a box's shade.
const QColor TintColour(0xFF, 0xD6, 0x00);
} // namespace

BoardView::BoardView(BoardModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("StringGridData"));
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPixelSize(16);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Paints nothing of its own: it places and clips the dividers inside the frame.
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("StringGridDataClient"));
    client_->setAttribute(Qt::WA_TransparentForMouseEvents);
    client_->setGeometry(clientRect());
    for (int i = 0; i < 4; ++i) {
        auto* line = new QFrame(client_);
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

QRect BoardView::clientRect() const {
    return rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
}

QRect BoardView::cellRect(int col, int row) const {
    const QRect client = clientRect();
    const int left = client.left() + col * colWidth_;
    const int top = client.top() + row * rowHeight_;
    const int right = col < 8 ? left + colWidth_ - 1 : client.right();
    const int bottom = row < 8 ? top + rowHeight_ - 1 : client.bottom();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool BoardView::cellAt(const QPoint& pos, int& col, int& row) const {
    const QRect client = clientRect();
    if (!client.contains(pos))
        return false;
    col = std::min(8, (pos.x() - client.left()) / colWidth_);
    row = std::min(8, (pos.y() - client.top()) / rowHeight_);
    return true;
}

void BoardView::setCellBackground(int col, int row, const QColor& colour) {
    backgrounds_.at(row * 9 + col) = colour;
    update(cellRect(col, row));
}

QColor BoardView::cellBackground(int col, int row) const {
    const QColor& colour = backgrounds_.at(row * 9 + col);
    return colour.isValid() ? colour : palette().color(QPalette::Base);
}

void BoardView::setHighlightDigit(int digit) {
    if (digit == highlightDigit_)
        return;
    highlightDigit_ = digit;
    update();
}

QColor BoardView::tinted(const QColor& background) {
    return QColor((background.red() + TintColour.red()) / 2,
                  (background.green() + TintColour.green()) / 2,
                  (background.blue() + TintColour.blue()) / 2);
}

Qt::Alignment BoardView::cellAlignment(int col, int) const {
    return col < 9 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

void BoardView::setCurrentCell(int col, int row) {
    currentCol_ = col;
    currentRow_ = row;
}

void BoardView::resizeEvent(QResizeEvent* event) {
    client_->setGeometry(clientRect());
    QWidget::resizeEvent(event);
}

void BoardView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect client = clientRect();
    // The frame, one pixel on each side.
    painter.fillRect(QRect(0, 0, width(), FrameWidth), FrameColour);
    painter.fillRect(QRect(0, height() - FrameWidth, width(), FrameWidth), FrameColour);
    painter.fillRect(QRect(0, 0, FrameWidth, height()), FrameColour);
    painter.fillRect(QRect(width() - FrameWidth, 0, FrameWidth, height()), FrameColour);
    painter.setFont(font());
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            const QRect cell = cellRect(col, row) & client;
            if (!cell.intersects(event->rect()))
                continue;
            const bool tint = highlightDigit_ > 0 && model_.cellNumber(col, row) == highlightDigit_;
            painter.fillRect(cell,
                             tint ? tinted(cellBackground(col, row)) : cellBackground(col, row));
            if (col < 8)
                painter.fillRect(cell.right(), cell.top(), 1, cell.height(), GridLineColour);
            if (row < 8)
                painter.fillRect(cell.left(), cell.bottom(), cell.width(), 1, GridLineColour);
            const QString text = model_.text(col, row);
            if (text.trimmed().isEmpty())
                continue;
            const QColor colour = model_.colour(col, row);
            painter.setPen(colour.isValid() ? colour : QColor(Qt::black));
            // Every digit in the same place of its cell, the last column and row too.
            const QRect inside(cell.topLeft(), QSize(colWidth_ - 1, rowHeight_ - 1));
            painter.drawText(inside, int(cellAlignment(col, row)), text);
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
