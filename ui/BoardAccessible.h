#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <array>
#include <vector>

namespace malvor {

class BoardModel;
class BoardView;

// The board as assistive technologies see it: a grouping of 9 rows of 9
// cells with a table's interface, each cell named by its place and content,
// the cursor's cell focused.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardView* view);
    ~BoardAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    // The cursor's cell counts as the selected one.
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    BoardView* view() const;

    // The cells' interfaces, made when first asked for and registered with
    // Qt's cache, which hands them out by id; 0: not made yet.
    mutable std::array<QAccessible::Id, 81> cellIds_{};
};

// Makes the board view answer with BoardAccessible; once per run.
void installBoardAccessible();

// The index of cell (col, row) among the board's accessible children: row by row.
int boardCellIndex(int col, int row);

// What a screen reader says for a cell, e.g. "Linha 4, Coluna 7: 5, dado":
// rows and columns counted from 1, then the digit ("dado" for a given) or
// "vazio" with the player's notes, e.g. "vazio, notas 1 5 9".
QString boardCellName(const BoardModel& board, int col, int row);

// The cell's name as the view shows it: a digit drawn as a clash adds ", em conflito",
// or ", errado" when it repeats no digit (a hint found it wrong).
QString boardCellShownName(const BoardView& view, int col, int row);

// What a screen reader is told after one turn changed the board: the new
// names of the changed cells (board indices), the cursor's cell first. A turn
// that changed many cells (a new board, notes cleared round a digit) gives
// the cursor's cell and the cells whose clash mark came or went, a few at
// most, never a flood. Empty when nothing changed.
// cursorTold: the focus says the cursor's cell itself, so the news leaves it out.
QString boardNews(const BoardView& view, const std::vector<int>& changed,
                  const std::vector<int>& clashChanged, bool cursorTold = false);

} // namespace malvor
