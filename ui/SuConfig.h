#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace malvor {

class TForm1;

// The difficulty window: four levels, closed by "Fechar" or the close box.
// Closing stores the choice and hands it to the rest of the program.
class TFormConfig : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfig(TForm1& form1, QWidget* parent = nullptr);

    // The radio group RNivel: its box, and the selected item index 0..3.
    QGroupBox* RNivel = nullptr;
    QButtonGroup* RNivelItems = nullptr;
    QPushButton* fsBitBtn1 = nullptr;
    int itemIndex() const;
    void setItemIndex(int index);

    // "Muito Fácil" .. "Difícil", as the radio group names the levels.
    static QString LevelName(int index);
    // "muito fácil" .. "difícil", as the export window's level label shows them.
    static QString LevelLabel(int index);
    // "MF", "F", "M", "D".
    static QString LevelCodeOf(int index);

    void FormActivate();
    void FormClose();

    // Every way of closing (button, close box, Escape) ends here.
    void done(int result) override;

signals:
    // After a close has stored the level: the export window shows its label.
    void levelChosen(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TForm1& form1_;
};

} // namespace malvor
