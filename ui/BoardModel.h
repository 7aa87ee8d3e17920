#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <array>

namespace malvor {

// The current puzzle between commands: per cell a text (empty, " " or one
// digit), a locked flag and a font colour. Cells are addressed (column, row),
// both 0..8. The board view draws it; commands change it here.
class BoardModel : public QObject {
    Q_OBJECT
public:
    static constexpr int Size = 9;

    explicit BoardModel(QObject* parent = nullptr);

    QString text(int col, int row) const { return cell(col, row).text; }
    bool locked(int col, int row) const { return cell(col, row).locked; }
    // An invalid colour means "no explicit colour": the board's default (black).
    QColor colour(int col, int row) const { return cell(col, row).colour; }

    void setText(int col, int row, const QString& text);
    void setLocked(int col, int row, bool locked);
    void setColour(int col, int row, const QColor& colour);

    // The text read as a whole number; 0 for empty, " " or anything else.
    int cellNumber(int col, int row) const { return numberOf(cell(col, row).text); }
    static int numberOf(const QString& text);

signals:
    void cellChanged(int col, int row);

private:
    struct Cell {
        QString text;
        bool locked = false;
        QColor colour;
    };
    const Cell& cell(int col, int row) const { return cells_[index(col, row)]; }
    static int index(int col, int row);

    std::array<Cell, Size * Size> cells_;
};

} // namespace malvor
