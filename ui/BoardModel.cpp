/*
 * Holds the 81 cell states and emits cellChanged once for each setter call that really alters a
 * cell; writes that change nothing stay silent. The history and interaction code react to that
 * signal, so a silent write neither clears the history nor refreshes marks. Every access goes
 * through index(), which throws std::out_of_range for coordinates outside 0..8.
 */
#include "BoardModel.h"

#include <stdexcept>

namespace malvor {

BoardModel::BoardModel(QObject* parent) : QObject(parent) {}

int BoardModel::index(int col, int row) {
    if (col < 0 || col >= Size || row < 0 || row >= Size)
        throw std::out_of_range("Grid index out of range");
    // Row by row: column 2, row 1 gives index 11.
    return row * Size + col;
}

bool BoardModel::hasNote(int col, int row, int digit) const {
    // Digit 3 tests bit 0x8; digits outside 1..9 are never noted.
    return digit >= 1 && digit <= 9 && (notes(col, row) & (1u << digit)) != 0;
}

void BoardModel::setText(int col, int row, const QString& text) {
    CellState& c = cellAt(col, row);
    // Only a positive number clears the notes, so "", " " and "0" keep them.
    const quint16 notes = numberOf(text) > 0 ? 0 : c.notes;
    if (c.text == text && c.notes == notes)
        return;
    c.text = text;
    c.notes = notes;
    emit cellChanged(col, row);
}

void BoardModel::setLocked(int col, int row, bool locked) {
    CellState& c = cellAt(col, row);
    if (c.locked == locked)
        return;
    c.locked = locked;
    emit cellChanged(col, row);
}

void BoardModel::setColour(int col, int row, const QColor& colour) {
    CellState& c = cellAt(col, row);
    if (c.colour == colour)
        return;
    c.colour = colour;
    emit cellChanged(col, row);
}

void BoardModel::setNotes(int col, int row, quint16 notes) {
    CellState& c = cellAt(col, row);
    notes &= AllNotes;
    // Stray bits (bit 0, bits above 9) are masked before the comparison, so they are neither
    // stored nor able to trigger a signal.
    if (c.notes == notes)
        return;
    c.notes = notes;
    emit cellChanged(col, row);
}

void BoardModel::setCell(int col, int row, const CellState& state) {
    CellState& c = cellAt(col, row);
    CellState wanted = state;
    wanted.notes &= AllNotes;
    if (c == wanted)
        return;
    c = wanted;
    emit cellChanged(col, row);
}

void BoardModel::setState(const State& state) {
    // Cell by cell, so only the cells that differ emit a signal.
    for (int i = 0; i < CellCount; ++i)
        setCell(colOf(i), rowOf(i), state[i]);
}

int BoardModel::numberOf(const QString& text) {
    bool ok = false;
    // Any integer text comes back as is, even "-3" or "12", which is why callers check the 1..9
    // range; text that is not a number gives 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace malvor
