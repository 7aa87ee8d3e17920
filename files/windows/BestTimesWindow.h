#pragma once

#include <QDialog>
#include <array>

class QPushButton;
class QTabWidget;
class QTableWidget;

namespace malvor {

class BestTimes;

// "Melhores tempos": the five best times of each level, a page per level,
// with the day and the hints of each; "Apagar" forgets them all after a
// question, "Fechar" or Escape closes.
class BestTimesWindow : public QDialog {
    Q_OBJECT
public:
    explicit BestTimesWindow(BestTimes& store, QWidget* parent = nullptr);

    QTabWidget* Niveis = nullptr;
    std::array<QTableWidget*, 4> Tabelas{};
    QPushButton* bApagar = nullptr;
    QPushButton* bFechar = nullptr;

    // Shows the window on the page of that level, with the times as they are now.
    void MelhoresTempos1Click(int level);

public slots:
    // A game played to its end: a time among the best is kept; a file that
    // cannot be written is said in a box. The rank among the level's best, 0 for none.
    int gameFinished(int level, qint64 seconds, int hints, bool generated);
    void ApagarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // Tells assistive technologies the table's current cell has the focus.
    void announceCurrent(QTableWidget* table);

    BestTimes& store_;
};

} // namespace malvor
