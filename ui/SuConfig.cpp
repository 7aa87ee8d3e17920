/*
 * Builds the difficulty dialog: a group box of four exclusive radio buttons whose ids are the
 * level indexes 0..3, and a Fechar button. The dialog reads the main window's DifficultyLevel when
 * it is built and each time it shows. Every close goes through done(), which calls FormClose to
 * store the chosen level, update the main window, emit levelChosen and set the level code.
 */
#include "ui/SuConfig.h"

#include "ui/SuMain.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace malvor {

TFormConfig::TFormConfig(TForm1& form1, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      form1_(form1) {
    setObjectName(QStringLiteral("FormConfig"));
    setWindowTitle(QString::fromUtf8("Configuração"));
    setFixedSize(235, 131);

    auto* layout = new QVBoxLayout(this);
    RNivel = new QGroupBox(QString::fromUtf8("Nível de Dificuldade"), this);
    RNivel->setObjectName(QStringLiteral("RNivel"));
    RNivelItems = new QButtonGroup(this);
    auto* grid = new QGridLayout(RNivel);
    // Two columns, filled column by column.
    for (int i = 0; i < 4; ++i) {
        auto* item = new QRadioButton(LevelName(i), RNivel);
        item->setObjectName(QStringLiteral("RNivel%1").arg(i));
        // The id is the level index, so checkedId() is the level itself.
        RNivelItems->addButton(item, i);
        grid->addWidget(item, i % 2, i / 2);
    }
    layout->addWidget(RNivel);

    fsBitBtn1 = new QPushButton(QStringLiteral("Fechar"), this);
    fsBitBtn1->setObjectName(QStringLiteral("fsBitBtn1"));
    fsBitBtn1->setDefault(true);
    // Fechar rejects, yet done() still stores the choice; the dialog has no cancel.
    connect(fsBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(fsBitBtn1, 0, Qt::AlignHCenter);

    // Médio is checked first, so a stored level outside 0..3 still leaves a button checked.
    setItemIndex(2);
    // FormCreate: the main window has read the settings by now.
    setItemIndex(form1_.DifficultyLevel);
}

int TFormConfig::itemIndex() const {
    // -1 only when no button is checked, which the default set in the constructor prevents.
    return RNivelItems->checkedId();
}

void TFormConfig::setItemIndex(int index) {
    // An index outside 0..3 has no button and changes nothing.
    if (QAbstractButton* item = RNivelItems->button(index))
        item->setChecked(true);
}

QString TFormConfig::LevelName(int index) {
    static const char* names[] = {"Muito Fácil", "Fácil", "Médio", "Difícil"};
    // An index outside 0..3 gives an empty string, as it does in LevelLabel and LevelCodeOf.
    return index >= 0 && index < 4 ? QString::fromUtf8(names[index]) : QString();
}

QString TFormConfig::LevelLabel(int index) {
    static const char* labels[] = {"muito fácil", "fácil", "médio", "difícil"};
    return index >= 0 && index < 4 ? QString::fromUtf8(labels[index]) : QString();
}

QString TFormConfig::LevelCodeOf(int index) {
    static const char* codes[] = {"MF", "F", "M", "D"};
    return index >= 0 && index < 4 ? QString::fromLatin1(codes[index]) : QString();
}

void TFormConfig::FormActivate() {
    setItemIndex(form1_.DifficultyLevel);
}

void TFormConfig::FormClose() {
    const int index = itemIndex();
    // The setting is written first: if the store throws, DifficultyLevel, the signal and LevelCode
    // keep their old values.
    form1_.settings().WriteSetting(QStringLiteral("Nivel"), QString::number(index));
    form1_.DifficultyLevel = index;
    emit levelChosen(index);
    // Set after the signal, so a slot connected to levelChosen still reads the previous code.
    form1_.LevelCode = LevelCodeOf(index);
}

void TFormConfig::done(int result) {
    // The window closes even when the store refuses the level; the error is
    // then reported and the old level stays in force.
    try {
        FormClose();
    } catch (...) {
        QDialog::done(result);
        // The dialog closes first, then the error goes on to the caller.
        throw;
    }
    QDialog::done(result);
}

void TFormConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base show, so the frame geometry is known and the whole dialog is centred on
    // its screen's available area.
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    FormActivate();
    // The keys start on the level in force, as in any desktop's radio group.
    if (QAbstractButton* chosen = RNivelItems->checkedButton())
        chosen->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace malvor
