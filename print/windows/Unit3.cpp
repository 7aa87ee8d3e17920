/*
 * Builds the print options window by hand at fixed pixel positions and wires its check boxes and
 * buttons to handlers that keep the spin edits and check boxes consistent. The user's choices
 * reach the main form through its PrintCurrent and PrintRequested fields. The solutions check box
 * is read from the form's settings under one key and written back there on each toggle. Each time
 * the window is shown it is centred and reset through FormActivate: the counts and the
 * current-puzzle box start afresh, while Aleatorio and Solucoes keep their marks. The Impressora
 * button opens the printer setup that the window owns.
 */
#include "print/windows/Unit3.h"

#include "ui/SuMain.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace malvor {

namespace {

const QString SolutionsSetting = QStringLiteral("ImprimirSolucoes");

QSpinBox* spinEdit(QWidget* parent, const char* name, int top, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    // The minimum of 1 means a page never asks for zero of anything. The maximum is set per spin
    // edit: 9 for puzzles and 99 for pages.
    spin->setRange(1, maximum);
    spin->setGeometry(10, top, 46, 21);
    return spin;
}

QLabel* labelFor(QSpinBox* spin, const char* name, const QString& text) {
    auto* label = new QLabel(text, spin->parentWidget());
    label->setObjectName(QLatin1String(name));
    // The label names the spin edit to assistive technologies.
    label->setBuddy(spin);
    // Two lines fit beside the spin edit, for faces wider than the designed one.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QRect box = spin->geometry();
    // The label starts 7 pixels right of the spin edit and ends at x 222, just short of the button
    // column at 226. For a spin edit at x 10, 46 wide, right() is 55, so the label starts at 62
    // and is 160 wide. It is 31 high and centred on the spin edit.
    const int left = box.right() + 7;
    label->setGeometry(left, box.center().y() - 15, 222 - left, 31);
    return label;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, int top) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(10, top, 214, 21);
    return box;
}

// The visible text stays as designed; the marker only underlines its letter.
QPushButton* button(QWidget* parent, const char* name, const QString& text, int top) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Buttons form a column at x 226, to the right of the 214-wide check boxes that start at x 10.
    b->setGeometry(226, top, 85, 25);
    return b;
}

} // namespace

TFormImp::TFormImp(TForm1& form1, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      form1_(form1) {
    setObjectName(QStringLiteral("FormImp"));
    setWindowTitle(QStringLiteral("Imprimir"));
    // One line taller than designed, for the solutions' check box.
    setFixedSize(323, 163);

    nPuzz = spinEdit(this, "nPuzz", 12, 9);
    Label1 = labelFor(nPuzz, "Label1", QString::fromUtf8("Número de Puzzles por Página:"));
    nPags = spinEdit(this, "nPags", 45, 99);
    Label2 = labelFor(nPags, "Label2", QString::fromUtf8("Número de Páginas: "));
    // Mnemonics on every check box and button, none twice: N, A, S, I, C, P.
    Aleatorio =
        checkBox(this, "Aleatorio", QString::fromUtf8("&Níveis de Dificuldade Aleatória"), 77);
    ImpAct = checkBox(this, "ImpAct", QStringLiteral("Imprimir Puzzle &actual"), 106);
    Solucoes = checkBox(this, "Solucoes", QString::fromUtf8("Imprimir &soluções"), 135);
    {
        QString stored;
        if (form1_.settings().HasSetting(SolutionsSetting))
            form1_.settings().ReadSetting(SolutionsSetting, stored);
        // Any stored value other than "1", or no stored value at all, leaves the box unchecked.
        Solucoes->setChecked(stored == QStringLiteral("1"));
    }
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("&Imprimir"), 12);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("&Cancelar"), 54);
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("Im&pressora"), 96);
    BitBtn1->setDefault(true);

    connect(ImpAct, &QCheckBox::toggled, this, &TFormImp::ImpActClick);
    connect(Aleatorio, &QCheckBox::toggled, this, &TFormImp::AleatorioClick);
    // Connected once the stored value is shown: a start writes nothing.
    connect(Solucoes, &QCheckBox::toggled, this, &TFormImp::SolucoesClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormImp::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormImp::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormImp::BitBtn3Click);

    // The starting counts are 9 puzzles on 1 page; FormActivate sets the same values on each show.
    nPuzz->setValue(9);
    nPags->setValue(1);
}

void TFormImp::FormActivate() {
    // Unchecking runs ImpActClick, just as a click would.
    ImpAct->setChecked(false);
    // This is set here as well because, when ImpAct is already unchecked, setChecked(false) emits
    // no toggled signal and ImpActClick does not run.
    form1_.PrintCurrent = false;
    nPuzz->setEnabled(true);
    nPags->setEnabled(true);
    nPuzz->setValue(9);
    nPags->setValue(1);
}

void TFormImp::ImpActClick() {
    const bool current = ImpAct->isChecked();
    // Printing the current puzzle disables random levels and both counts. AleatorioClick disables
    // ImpAct in turn, so a click cannot leave both boxes checked.
    Aleatorio->setEnabled(!current);
    nPuzz->setEnabled(!current);
    nPags->setEnabled(!current);
    form1_.PrintCurrent = current;
}

void TFormImp::AleatorioClick() {
    ImpAct->setEnabled(!Aleatorio->isChecked());
}

void TFormImp::SolucoesClick() {
    // The value is written on every toggle, as "1" or "0", the same form the constructor reads
    // back.
    form1_.settings().WriteSetting(SolutionsSetting, Solucoes->isChecked() ? QStringLiteral("1")
                                                                           : QStringLiteral("0"));
}

void TFormImp::BitBtn1Click() {
    // The form's PrintRequested records the choice alongside accept; Cancelar clears it alongside
    // reject.
    form1_.PrintRequested = true;
    accept();
}

void TFormImp::BitBtn2Click() {
    form1_.PrintRequested = false;
    reject();
}

void TFormImp::BitBtn3Click() {
    // The result is ignored. The printer setup keeps whatever was chosen for later jobs.
    PrinterSetupDialog1.Execute(this);
}

void TFormImp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window is centred after the base show event, then FormActivate resets the controls.
    centreOnScreen(this, parentWidget());
    FormActivate();
}

} // namespace malvor
