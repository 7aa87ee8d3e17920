#pragma once

#include "print/windows/PrinterSetup.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace malvor {

class TForm1;

// The print options window: how many puzzles on how many pages, at random
// levels or not, or the current puzzle alone, with their solutions or not;
// and the printer to use.
class TFormImp : public QDialog {
    Q_OBJECT
public:
    explicit TFormImp(TForm1& form1, QWidget* parent = nullptr);

    QSpinBox* nPuzz = nullptr;
    QSpinBox* nPags = nullptr;
    QLabel* Label1 = nullptr; // nPuzz's label
    QLabel* Label2 = nullptr; // nPags's label
    QCheckBox* Aleatorio = nullptr;
    QCheckBox* ImpAct = nullptr;
    // Pages with the solutions after the puzzles; kept in the settings.
    QCheckBox* Solucoes = nullptr;
    QPushButton* BitBtn1 = nullptr; // Imprimir
    QPushButton* BitBtn2 = nullptr; // Cancelar
    QPushButton* BitBtn3 = nullptr; // Impressora
    TPrinterSetup PrinterSetupDialog1;

    // Resets the window each time it is shown; Aleatorio keeps its mark.
    void FormActivate();
    void ImpActClick();
    void AleatorioClick();
    void SolucoesClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TForm1& form1_;
};

} // namespace malvor
