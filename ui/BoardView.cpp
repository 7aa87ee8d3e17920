#include "ui/BoardView.h"

#include "ui/BoardAccessible.h"
#include "ui/BoardInteraction.h"
#include "ui/BoardModel.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace malvor {

namespace {
const QColor GridLineColour(0xC0, 0xC0, 0xC0); // silver
const QColor FrameColour(Qt::black);           // as the box dividers
// Gold, laid half over a box's shade.
const QColor TintColour(0xFF, 0xD6, 0x00);
// Sky blue, laid a third over a box's shade: a light tint, apart from the gold.
const QColor LineTintColour(0x8C, 0xBE, 0xFF);
// Lavender, laid half over a box's shade: a hint's pattern, apart from the
// gold and the sky blue.
const QColor HintTintColour(0xE6, 0xB4, 0xFF);
// Crimson: neither the givens' blue nor the black of the digits and dividers.
const QColor CursorColour(0xB0, 0x00, 0x3A);
// A dark red: at least 4.5:1 against both box shades and the tints over them.
const QColor ClashColour(0xB0, 0x00, 0x00);
// Dark grey: pencil marks, quieter than the digits, readable on every shade.
const QColor NoteColour(0x4A, 0x4A, 0x4A);
} // namespace

BoardView::BoardView(BoardModel& model, BoardInteraction& interaction, QWidget* parent)
    : QWidget(parent), model_(model), interaction_(interaction) {
    installBoardAccessible();
    setObjectName(QStringLiteral("StringGridData"));
    setAccessibleName(QStringLiteral("Tabuleiro"));
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPixelSize(16);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the board; the keyboard plays on it.
    setFocusPolicy(Qt::StrongFocus);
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
    connect(&model_, &BoardModel::cellChanged, this, [this](int col, int row) {
        update(cellRect(col, row));
        announceName(col, row);
    });
    connect(&interaction_, &BoardInteraction::highlightDigitChanged, this,
            &BoardView::setHighlightDigit);
    connect(&interaction_, &BoardInteraction::cursorShownChanged, this,
            qOverload<>(&BoardView::update));
    connect(&interaction_, &BoardInteraction::linesChanged, this, qOverload<>(&BoardView::update));
    connect(&interaction_, &BoardInteraction::clashesChanged, this, &BoardView::refreshClashes);
    connect(&interaction_, &BoardInteraction::hintMarksChanged, this,
            [this](const std::array<bool, 81>& cells) {
                for (int i = 0; i < 81; ++i)
                    if (cells[i]) {
                        update(cellRect(i % 9, i / 9));
                        renameCell(i % 9, i / 9);
                    }
            });
    connect(&interaction_, &BoardInteraction::entryRefused, this, &BoardView::announceRefusal);
    connect(&interaction_, &BoardInteraction::cursorMoved, this, [this] {
        update();
        if (hasFocus())
            announceCursor();
    });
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

QColor BoardView::lineTinted(const QColor& background) {
    return QColor((2 * background.red() + LineTintColour.red()) / 3,
                  (2 * background.green() + LineTintColour.green()) / 3,
                  (2 * background.blue() + LineTintColour.blue()) / 3);
}

QColor BoardView::hintTinted(const QColor& background) {
    return QColor((background.red() + HintTintColour.red()) / 2,
                  (background.green() + HintTintColour.green()) / 2,
                  (background.blue() + HintTintColour.blue()) / 2);
}

QColor BoardView::cellFill(int col, int row) const {
    // The hint's pattern above the other tints: it is what the player asked
    // to see, and it lasts only until the board changes. The same digit's
    // tint above the lines' tint, as it says more.
    if (interaction_.hintMarks().pattern.at(row * 9 + col))
        return hintTinted(cellBackground(col, row));
    if (highlightDigit_ > 0 && model_.cellNumber(col, row) == highlightDigit_)
        return tinted(cellBackground(col, row));
    if (interaction_.inHighlightedLines(col, row))
        return lineTinted(cellBackground(col, row));
    return cellBackground(col, row);
}

Qt::Alignment BoardView::cellAlignment(int col, int) const {
    return col < 9 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

QColor BoardView::cursorColour() {
    return CursorColour;
}

QColor BoardView::clashColour() {
    return ClashColour;
}

QColor BoardView::noteColour() {
    return NoteColour;
}

int BoardView::cursorThickness() const {
    return std::max(2, std::min(colWidth_, rowHeight_) / 14);
}

QRect BoardView::cursorFrame(int col, int row) const {
    // Inside the cell's own pixels, clear of its grid lines and the dividers.
    const QRect cell = cellRect(col, row) & clientRect();
    return QRect(cell.topLeft() + QPoint(1, 1), QSize(colWidth_ - 3, rowHeight_ - 3));
}

QRect BoardView::noteRect(int col, int row, int digit) const {
    // Inside the cursor's frame with a pixel to spare, so that the frame never
    // hides a note, in three rows of three.
    const int margin = cursorThickness() + 1;
    const QRect frame = cursorFrame(col, row).adjusted(margin, margin, -margin, -margin);
    const int side = std::min(frame.width(), frame.height());
    const QRect inside(frame.left() + (frame.width() - side) / 2,
                       frame.top() + (frame.height() - side) / 2, side, side);
    const int i = digit - 1;
    const int x0 = inside.left() + inside.width() * (i % 3) / 3;
    const int x1 = inside.left() + inside.width() * (i % 3 + 1) / 3;
    const int y0 = inside.top() + inside.height() * (i / 3) / 3;
    const int y1 = inside.top() + inside.height() * (i / 3 + 1) / 3;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

bool BoardView::cursorDrawn() const {
    return interaction_.cursorShown() && hasFocus();
}

int BoardView::currentCol() const {
    return interaction_.cursorCol();
}

int BoardView::currentRow() const {
    return interaction_.cursorRow();
}

void BoardView::setCurrentCell(int col, int row) {
    interaction_.setCursor(col, row);
}

void BoardView::resizeEvent(QResizeEvent* event) {
    client_->setGeometry(clientRect());
    QWidget::resizeEvent(event);
}

void BoardView::setPaused(bool on) {
    if (on == paused_)
        return;
    paused_ = on;
    pressedCol_ = pressedRow_ = -1;
    // Not a digit nor a note shows, nor the boxes they stand in.
    client_->setVisible(!on);
    update();
}

void BoardView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect client = clientRect();
    // The frame, one pixel on each side.
    painter.fillRect(QRect(0, 0, width(), FrameWidth), FrameColour);
    painter.fillRect(QRect(0, height() - FrameWidth, width(), FrameWidth), FrameColour);
    painter.fillRect(QRect(0, 0, FrameWidth, height()), FrameColour);
    painter.fillRect(QRect(width() - FrameWidth, 0, FrameWidth, height()), FrameColour);
    if (paused_) {
        painter.fillRect(client, palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(client, Qt::AlignCenter, QStringLiteral("Pausa"));
        return;
    }
    painter.setFont(font());
    QFont noteFont = font();
    // Smaller than the digits, and no taller than a note's place: nine marks
    // never touch, nor reach the cursor's frame.
    const int digitPixels = QFontInfo(font()).pixelSize();
    noteFont.setPixelSize(std::max(6, std::min({std::min(colWidth_, rowHeight_) * 3 / 10,
                                                digitPixels * 3 / 4, noteRect(0, 0, 5).height()})));
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            const QRect cell = cellRect(col, row) & client;
            if (!cell.intersects(event->rect()))
                continue;
            painter.fillRect(cell, cellFill(col, row));
            if (col < 8)
                painter.fillRect(cell.right(), cell.top(), 1, cell.height(), GridLineColour);
            if (row < 8)
                painter.fillRect(cell.left(), cell.bottom(), cell.width(), 1, GridLineColour);
            const QString text = model_.text(col, row);
            if (text.trimmed().isEmpty()) {
                if (clashShown(col, row))
                    drawEmptyMark(painter, col, row);
                painter.setFont(noteFont);
                drawNotes(painter, col, row);
                painter.setFont(font());
                continue;
            }
            const QColor colour = model_.colour(col, row);
            painter.setPen(clashShown(col, row) ? ClashColour
                           : colour.isValid()   ? colour
                                                : QColor(Qt::black));
            // Every digit in the same place of its cell, the last column and row too.
            const QRect inside(cell.topLeft(), QSize(colWidth_ - 1, rowHeight_ - 1));
            painter.drawText(inside, int(cellAlignment(col, row)), text);
        }
    }
    if (cursorDrawn()) {
        // Thick enough to find at a glance at every size.
        const int side = cursorThickness();
        const QRect frame = cursorFrame(currentCol(), currentRow());
        painter.fillRect(frame.left(), frame.top(), frame.width(), side, CursorColour);
        painter.fillRect(frame.left(), frame.bottom() - side + 1, frame.width(), side,
                         CursorColour);
        painter.fillRect(frame.left(), frame.top(), side, frame.height(), CursorColour);
        painter.fillRect(frame.right() - side + 1, frame.top(), side, frame.height(), CursorColour);
    }
}

void BoardView::drawNotes(QPainter& painter, int col, int row) const {
    const int i = row * 9 + col;
    const quint16 removed = interaction_.hintMarks().removed.at(i);
    const quint16 missing = interaction_.hintMarks().missing.at(i);
    const int stroke = std::max(1, cursorThickness() / 2);
    for (int d = 1; d <= 9; ++d) {
        const quint16 bit = quint16(1u << d);
        const QRect place = noteRect(col, row, d);
        if (model_.hasNote(col, row, d)) {
            painter.setPen(NoteColour);
            painter.drawText(place, Qt::AlignCenter, QString::number(d));
        } else if ((removed | missing) & bit) {
            // A note the hint took away, struck through; a note the solution
            // needs, framed: both in the clash's red.
            painter.setPen(ClashColour);
            painter.drawText(place, Qt::AlignCenter, QString::number(d));
            painter.save();
            painter.setPen(QPen(ClashColour, stroke));
            if (removed & bit)
                painter.drawLine(place.left(), place.center().y(), place.right(),
                                 place.center().y());
            else
                painter.drawRect(place.adjusted(0, 0, -stroke, -stroke));
            painter.restore();
        }
    }
}

void BoardView::renameCell(int col, int row) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    event.setChild(boardCellIndex(col, row));
    QAccessible::updateAccessibility(&event);
}

void BoardView::drawEmptyMark(QPainter& painter, int col, int row) const {
    // An empty cell found wrong (no digit fits it): a cross in the clash's red,
    // inside the cursor's frame.
    const int margin = cursorThickness() + 2;
    const QRect area = cursorFrame(col, row).adjusted(margin, margin, -margin, -margin);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ClashColour, std::max(2, cursorThickness())));
    painter.drawLine(area.topLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomLeft());
    painter.restore();
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    if (paused_) {
        event->accept();
        emit resumeRequested();
        return;
    }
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

void BoardView::keyPressEvent(QKeyEvent* event) {
    // Any key but a modifier on its own takes the game back, and plays nothing.
    if (paused_) {
        const int key = event->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt &&
            key != Qt::Key_Meta && key != Qt::Key_AltGr && key != Qt::Key_Tab &&
            key != Qt::Key_Backtab) {
            event->accept();
            emit resumeRequested();
            return;
        }
    }
    if (!playKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    interaction_.showCursor();
    event->accept();
}

bool BoardView::playKey(const QKeyEvent& event) {
    // The keypad's keys play as the main ones; Shift reaches the digits on
    // some keyboards. Ctrl with a digit pencils a note; otherwise Ctrl, Alt and
    // Meta belong to the commands.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && (modifiers & ~Qt::ShiftModifier) == 0) {
        interaction_.typeDigit(key - Qt::Key_0);
        return true;
    }
    // Ctrl and a digit pencils a note, in either mode.
    if (key >= Qt::Key_1 && key <= Qt::Key_9 &&
        (modifiers & ~Qt::ShiftModifier) == Qt::ControlModifier) {
        interaction_.typeNote(key - Qt::Key_0);
        return true;
    }
    const int col = interaction_.cursorCol();
    const int row = interaction_.cursorRow();
    const bool ctrl = modifiers == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!plain)
            return false;
        const int across = key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0;
        const int down = key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : 0;
        interaction_.moveCursor(across, down);
        if (interaction_.cursorCol() == col && interaction_.cursorRow() == row)
            announceEdge(col, row);
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (!plain && !ctrl)
            return false;
        // The row's ends; with Ctrl, the board's first and last cells.
        const int edge = key == Qt::Key_Home ? 0 : BoardModel::Size - 1;
        interaction_.pointAt(edge, ctrl ? edge : row);
        return true;
    }
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (!plain)
            return false;
        interaction_.typeDigit(0);
        return true;
    case Qt::Key_Menu:
    case Qt::Key_F10:
        if (key == Qt::Key_Menu ? !plain : modifiers != Qt::ShiftModifier)
            return false;
        emit cellMenuRequested(col, row, mapToGlobal(cellRect(col, row).center()));
        return true;
    default:
        return false;
    }
}

void BoardView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Reached with Tab: the player is on the keyboard and must see where.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        interaction_.showCursor();
    update();
    // After the board's own focus news, so that the cell is the last word.
    // Said only where the screen reader's focus was elsewhere meanwhile, or is on another
    // cell: a focus that never left the cell is not spoken again.
    focusTellPending_ =
        QAccessible::isActive() &&
        (focusLeft_ || boardCellIndex(currentCol(), currentRow()) != lastFocusCell_);
    QMetaObject::invokeMethod(
        this,
        [this] {
            focusTellPending_ = false;
            if (hasFocus())
                announceCursor();
        },
        Qt::QueuedConnection);
}

void BoardView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
    // A popup takes the screen reader's focus only once one of its entries is chosen
    // (a digit typed into the candidates' popup chooses none); anything else takes it.
    QObject::disconnect(popupWatch_);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (event->reason() != Qt::PopupFocusReason || !menu || menu->activeAction())
        focusLeft_ = true;
    else
        popupWatch_ = connect(menu, &QMenu::hovered, this, [this] { focusLeft_ = true; });
}

void BoardView::refreshClashes() {
    const std::array<bool, 81> shown = interaction_.shownClashes();
    for (int i = 0; i < 81; ++i) {
        if (shown[i] == clashesShown_[i])
            continue;
        clashesShown_[i] = shown[i];
        update(cellRect(i % 9, i / 9));
        announceName(i % 9, i / 9, true);
    }
}

void BoardView::announceName(int col, int row, bool clash) {
    if (!QAccessible::isActive())
        return;
    const int index = boardCellIndex(col, row);
    QAccessibleEvent event(this, QAccessible::NameChanged);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
    // Screen readers drop a table cell's name change: the news goes out as well.
    (clash ? newsClash_ : newsChanged_)[index] = true;
    queueNews();
}

void BoardView::announceRefusal(int col, int row) {
    if (!QAccessible::isActive())
        return;
    newsRefused_ = boardCellIndex(col, row);
    queueNews();
}

void BoardView::announceEdge(int col, int row) {
    if (!QAccessible::isActive())
        return;
    newsEdge_ = boardCellIndex(col, row);
    queueNews();
}

void BoardView::dropNews() {
    newsChanged_.fill(false);
    newsClash_.fill(false);
    newsRefused_ = -1;
    newsEdge_ = -1;
    focusTold_ = -1;
}

bool BoardView::focusTellsCursor() const {
    if (!hasFocus())
        return false;
    if (focusTellPending_)
        return true;
    const int cursor = boardCellIndex(currentCol(), currentRow());
    return focusTold_ == cursor &&
           focusToldName_ == boardCellShownName(*this, currentCol(), currentRow());
}

bool BoardView::focusOnItsWay() const {
    // A menu closed, or is closing: the focus comes back to the board (or wherever the
    // keys were) right after, and says the cursor's cell there.
    if (hasFocus())
        return false;
    // A box just closed: the window system gives the window back its keys soon.
    return QApplication::activePopupWidget() != nullptr ||
           QApplication::activeWindow() == nullptr ||
           qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr;
}

void BoardView::queueNews() {
    if (newsQueued_)
        return;
    newsQueued_ = true;
    // A new turn: what the focus told before it is no part of this turn's news.
    focusTold_ = -1;
    QMetaObject::invokeMethod(this, &BoardView::sendNews, Qt::QueuedConnection);
}

void BoardView::sendNews() {
    // A moment at most: a menu the player keeps open holds the news no longer.
    if (focusOnItsWay() && newsWaits_ < 12) {
        ++newsWaits_;
        QTimer::singleShot(25, this, &BoardView::sendNews);
        return;
    }
    newsQueued_ = false;
    newsWaits_ = 0;
    std::vector<int> changed, clash;
    for (int i = 0; i < 81; ++i) {
        if (newsChanged_[i])
            changed.push_back(i);
        if (newsClash_[i])
            clash.push_back(i);
    }
    QString text = boardNews(*this, changed, clash, focusTellsCursor());
    if (text.isEmpty() && newsRefused_ >= 0)
        text = boardCellShownName(*this, newsRefused_ % 9, newsRefused_ / 9) +
               QStringLiteral(", não se altera");
    if (text.isEmpty() && newsEdge_ >= 0)
        text = boardCellShownName(*this, newsEdge_ % 9, newsEdge_ / 9) + QStringLiteral(", borda");
    dropNews();
    if (!text.isEmpty())
        emit cellsSpoken(text);
}

void BoardView::announceCursor() {
    if (!QAccessible::isActive())
        return;
    const int cell = boardCellIndex(currentCol(), currentRow());
    // A screen reader speaks a focus that comes to it from elsewhere; the cell it is on
    // already, it does not speak again.
    const bool heard = focusLeft_ || cell != lastFocusCell_;
    lastFocusCell_ = cell;
    focusLeft_ = false;
    focusTold_ = heard ? cell : -1;
    focusToldName_ = boardCellShownName(*this, currentCol(), currentRow());
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(cell);
    QAccessible::updateAccessibility(&event);
}

} // namespace malvor
