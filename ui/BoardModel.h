#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <array>

namespace malvor {

// What one cell holds: its text (empty, " " or one digit), its locked flag, its
// font colour (invalid: no explicit colour, the board's default black) and
// the player's notes, the candidate digits pencilled into it (bit d for d).
struct CellState {
    QString text;
    bool locked = false;
    QColor colour;
    quint16 notes = 0;

    bool operator==(const CellState&) const = default;
};

// The current puzzle between commands. Cells are addressed (column, row),
// both 0..8. The board view draws it; commands change it here.
class BoardModel : public QObject {
    Q_OBJECT
public:
    static constexpr int Size = 9;
    static constexpr int CellCount = Size * Size;
    // Every cell, row by row.
    using State = std::array<CellState, CellCount>;
    // Bits 1..9: one per digit.
    static constexpr quint16 AllNotes = 0x3FE;

    explicit BoardModel(QObject* parent = nullptr);

    QString text(int col, int row) const { return cell(col, row).text; }
    bool locked(int col, int row) const { return cell(col, row).locked; }
    // An invalid colour means "no explicit colour": the board's default (black).
    QColor colour(int col, int row) const { return cell(col, row).colour; }
    quint16 notes(int col, int row) const { return cell(col, row).notes; }
    bool hasNote(int col, int row, int digit) const;
    const CellState& cell(int col, int row) const { return cells_[index(col, row)]; }
    const State& state() const { return cells_; }

    // A digit written into a cell takes the place of its notes: a filled cell has none.
    void setText(int col, int row, const QString& text);
    void setLocked(int col, int row, bool locked);
    void setColour(int col, int row, const QColor& colour);
    // Only bits 1..9 are kept.
    void setNotes(int col, int row, quint16 notes);
    // The whole cell at once, exactly as given.
    void setCell(int col, int row, const CellState& state);
    void setState(const State& state);

    // The text read as a whole number; 0 for empty, " " or anything else.
    int cellNumber(int col, int row) const { return numberOf(cell(col, row).text); }
    static int numberOf(const QString& text);

    // Cell index i, row by row, as column and row.
    static int colOf(int index) { return index % Size; }
    static int rowOf(int index) { return index / Size; }
    static int index(int col, int row);

signals:
    void cellChanged(int col, int row);

private:
    CellState& cellAt(int col, int row) { return cells_[index(col, row)]; }

    State cells_;
};

} // namespace malvor
