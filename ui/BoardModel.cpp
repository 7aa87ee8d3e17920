#include "BoardModel.h"

#include <stdexcept>

namespace malvor {

BoardModel::BoardModel(QObject* parent) : QObject(parent) {}

int BoardModel::index(int col, int row) {
    if (col < 0 || col >= Size || row < 0 || row >= Size)
        throw std::out_of_range("Grid index out of range");
    return row * Size + col;
}

void BoardModel::setText(int col, int row, const QString& text) {
    Cell& c = cells_[index(col, row)];
    if (c.text == text)
        return;
    c.text = text;
    emit cellChanged(col, row);
}

void BoardModel::setLocked(int col, int row, bool locked) {
    Cell& c = cells_[index(col, row)];
    if (c.locked == locked)
        return;
    c.locked = locked;
    emit cellChanged(col, row);
}

void BoardModel::setColour(int col, int row, const QColor& colour) {
    Cell& c = cells_[index(col, row)];
    if (c.colour == colour)
        return;
    c.colour = colour;
    emit cellChanged(col, row);
}

int BoardModel::numberOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace malvor
