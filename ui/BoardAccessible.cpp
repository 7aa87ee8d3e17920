/*
 * Builds what assistive technologies see of the board view. BoardAccessible stands for the view
 * and hands out 81 cell interfaces, each made on first request and kept in Qt's registry by id. A
 * cell reads its name, place and state from the view at each query, through a guarded pointer.
 * installBoardAccessible routes the view's lookups to BoardAccessible. The free functions compose
 * the spoken text: boardCellName works from the model, boardCellShownName adds what the view
 * draws, and boardNews picks a few cells to announce after a turn.
 */
#include "ui/BoardAccessible.h"

#include "ui/AccessibleFactory.h"
#include "ui/BoardInteraction.h"
#include "ui/BoardModel.h"
#include "ui/BoardView.h"

#include <QPointer>
#include <QStringList>
#include <QWindow>
#include <algorithm>

namespace malvor {

namespace {

// Cells are indexed row by row from 0 to Side·Side − 1; cellIds_ holds 81 ids, so Side·Side must
// not exceed 81.
constexpr int Side = BoardModel::Size;

// One cell of the board's table. It reads everything from the view when
// asked, so it never holds a stale digit.
class BoardCellAccessible : public QAccessibleInterface,
                            public QAccessibleTableCellInterface,
                            public QAccessibleActionInterface {
public:
    // index is a board index: 12 gives column 3, row 1.
    BoardCellAccessible(BoardView* view, int index) : view_(view), index_(index) {}

    // The guarded pointer turns null when the view is destroyed, and the methods below then answer
    // empty or invalid.
    bool isValid() const override { return !view_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    // Asks Qt for the view's interface, which the installed factory answers with a
    // BoardAccessible.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // Only the name is answered, built fresh from the view so it follows every change.
    QString text(QAccessible::Text t) const override {
        if (!view_ || t != QAccessible::Name)
            return QString();
        return boardCellShownName(*view_, col(), row());
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The view's cell rectangle is in view coordinates; its corner is mapped to global screen
    // coordinates and its size kept.
    QRect rect() const override {
        if (!view_)
            return QRect();
        const QRect cell = view_->cellRect(col(), row());
        return QRect(view_->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!view_) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.selected = isSelected();
        // A cell is focused only when it is the cursor's cell and the view itself holds focus.
        s.focused = s.selected && view_->hasFocus();
        if (!view_->isVisible())
            s.invisible = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override {
        return view_ && view_->currentCol() == col() && view_->currentRow() == row();
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return col(); }
    int rowIndex() const override { return row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // A screen reader's "focus" puts the cursor on the cell.
    QStringList actionNames() const override { return {setFocusAction()}; }
    // Focuses the view, then moves the cursor to this cell and shows it; any name other than the
    // focus action is ignored.
    void doAction(const QString& name) override {
        if (!view_ || name != setFocusAction())
            return;
        view_->setFocus(Qt::OtherFocusReason);
        view_->interaction().setCursor(col(), row());
        view_->interaction().showCursor();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    int col() const { return index_ % Side; }
    int row() const { return index_ / Side; }

    QPointer<BoardView> view_;
    int index_;
};

} // namespace

// A grouping, not a table: Orca reads the whole row of a table's cell at
// every move to another row, nine cells for one step. The table interface
// stays, so the cells keep their rows and columns.
BoardAccessible::BoardAccessible(BoardView* view)
    : QAccessibleWidget(view, QAccessible::Grouping) {}

// Releases only the cell interfaces actually made; ids still 0 were never registered.
BoardAccessible::~BoardAccessible() {
    for (const QAccessible::Id id : cellIds_)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

BoardView* BoardAccessible::view() const {
    return static_cast<BoardView*>(widget());
}

void* BoardAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Only the cells: the dividers drawn over them are no content.
int BoardAccessible::childCount() const {
    return Side * Side;
}

// The first request registers a new cell and stores its id; later requests return the same
// interface from Qt's registry. cellIds_ is mutable so this const method can fill it.
QAccessibleInterface* BoardAccessible::child(int index) const {
    if (index < 0 || index >= Side * Side)
        return nullptr;
    QAccessible::Id& id = cellIds_[index];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new BoardCellAccessible(view(), index));
    return QAccessible::accessibleInterface(id);
}

// Searches only cells already made, so an interface this board never handed out gives -1.
int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0; i < Side * Side; ++i)
        if (cellIds_[i] != 0 && QAccessible::accessibleInterface(cellIds_[i]) == child)
            return i;
    return -1;
}

// x and y are global; a point outside every cell gives nullptr.
QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    int col = 0, row = 0;
    if (!view()->cellAt(view()->mapFromGlobal(QPoint(x, y)), col, row))
        return nullptr;
    return child(boardCellIndex(col, row));
}

// While the view lacks focus, no cell is focused; otherwise the cursor's cell is.
QAccessibleInterface* BoardAccessible::focusChild() const {
    if (!view()->hasFocus())
        return nullptr;
    return child(boardCellIndex(view()->currentCol(), view()->currentRow()));
}

// Qt passes row before column, while boardCellIndex takes column first.
QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= Side || column < 0 || column >= Side)
        return nullptr;
    return child(boardCellIndex(column, row));
}

QList<QAccessibleInterface*> BoardAccessible::selectedCells() const {
    // Always exactly the cursor's cell, matching selectedCellCount's 1.
    return {child(boardCellIndex(view()->currentCol(), view()->currentRow()))};
}

QString BoardAccessible::columnDescription(int column) const {
    return QStringLiteral("Coluna %1").arg(column + 1);
}

QString BoardAccessible::rowDescription(int row) const {
    return QStringLiteral("Linha %1").arg(row + 1);
}

int BoardAccessible::columnCount() const {
    return Side;
}

int BoardAccessible::rowCount() const {
    return Side;
}

void installBoardAccessible() {
    installAccessibleFactory<BoardView, BoardAccessible>();
}

// Row by row: column 6, row 3 gives 3·9 + 6 = 33.
int boardCellIndex(int col, int row) {
    return row * Side + col;
}

QString boardCellName(const BoardModel& board, int col, int row) {
    const QString place = QStringLiteral("Linha %1, Coluna %2: ").arg(row + 1).arg(col + 1);
    const int digit = board.cellNumber(col, row);
    // Any value outside 1 to 9 counts as empty, and notes follow in ascending order: notes 2 and 7
    // on the first cell give "Linha 1, Coluna 1: vazio, notas 2 7".
    if (digit < 1 || digit > 9) {
        QString name = place + QStringLiteral("vazio");
        if (board.notes(col, row) != 0) {
            name += QStringLiteral(", notas");
            for (int d = 1; d <= 9; ++d)
                if (board.hasNote(col, row, d))
                    name += u' ' + QString::number(d);
        }
        return name;
    }
    return place + QString::number(digit) +
           (board.locked(col, row) ? QStringLiteral(", dado") : QString());
}

QString boardCellShownName(const BoardView& view, int col, int row) {
    // Heard as it is seen: nothing of the board while paused, a digit drawn red clashes, an
    // empty cell crossed in red has no digit left.
    if (view.paused())
        return QStringLiteral("Linha %1, Coluna %2: em pausa").arg(row + 1).arg(col + 1);
    QString name = boardCellName(view.model(), col, row);
    // On an empty cell, a red mark means no digit fits; on a digit, the interaction's clash list
    // tells a repeat apart from a wrong digit.
    if (view.clashShown(col, row)) {
        const int digit = view.model().cellNumber(col, row);
        if (digit < 1 || digit > 9)
            name += QString::fromUtf8(", sem algarismos possíveis");
        // A digit marked red that repeats nothing is one a hint found wrong.
        else if (view.interaction().clashes().at(boardCellIndex(col, row)))
            name += QStringLiteral(", em conflito");
        else
            name += QStringLiteral(", errado");
    }
    // A hint's marks, as they are drawn: the pattern's tint, the struck and
    // the framed notes.
    const BoardInteraction::HintMarks& hint = view.interaction().hintMarks();
    // The hint arrays use the board index, like the children.
    const int i = boardCellIndex(col, row);
    // Bit d stands for digit d and bit 0 is unused: notes 36 (bits 2 and 5) read " 2 5".
    const auto digits = [](quint16 notes) {
        QString text;
        for (int d = 1; d <= 9; ++d)
            if (notes & (1u << d))
                text += u' ' + QString::number(d);
        return text;
    };
    // Clearing the lowest set bit leaves something only when two or more bits are set: 36 & 35 =
    // 32 means several, and 32 & 31 = 0 means one.
    const auto several = [](quint16 notes) { return (notes & (notes - 1)) != 0; };
    if (hint.pattern[i])
        name += QString::fromUtf8(", na sugestão");
    if (const quint16 removed = hint.removed[i])
        name += (several(removed) ? QStringLiteral(", a sugestão tirou as notas")
                                  : QStringLiteral(", a sugestão tirou a nota")) +
                digits(removed);
    if (const quint16 missing = hint.missing[i])
        name += QStringLiteral(", falta a nota") + digits(missing);
    return name;
}

QString boardNews(const BoardView& view, const std::vector<int>& changed,
                  const std::vector<int>& clashChanged, bool cursorTold) {
    // More names than this in one breath and the player loses the thread.
    constexpr std::size_t MostNames = 3;
    if (changed.empty() && clashChanged.empty())
        return QString();
    const int cursor = boardCellIndex(view.currentCol(), view.currentRow());
    const auto has = [](const std::vector<int>& cells, int i) {
        return std::find(cells.begin(), cells.end(), i) != cells.end();
    };
    // Merges the clash changes into the changed cells without repeats.
    std::vector<int> all = changed;
    for (const int i : clashChanged)
        if (!has(all, i))
            all.push_back(i);
    std::vector<int> spoken;
    // The cursor's cell leads when focus has not already spoken it and either it changed or the
    // change is large.
    if (!cursorTold && (has(all, cursor) || all.size() > MostNames))
        spoken.push_back(cursor);
    // Past MostNames cells, only clash changes fill the rest, up to three in all. A new board
    // changing 40 cells, with clash changes 7 and 8 and the cursor on 0, speaks cells 0, 7 and 8.
    // With cursorTold set and no clash changes, a large turn gives an empty string.
    const std::vector<int>& others = all.size() > MostNames ? clashChanged : all;
    for (const int i : others)
        if (i != cursor && spoken.size() < MostNames)
            spoken.push_back(i);
    QStringList names;
    for (const int i : spoken)
        names << boardCellShownName(view, i % Side, i / Side);
    return names.join(QStringLiteral(". "));
}

} // namespace malvor
