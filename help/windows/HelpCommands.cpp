/*
 * Wires the help menu's two actions to their dialogs: each triggered signal runs a handler that
 * passes its dialog to dialogs().exec.
 */
#include "help/windows/HelpCommands.h"

#include "help/windows/SuAbout.h"
#include "help/windows/Uajuda.h"
#include "ui/DialogSeam.h"

#include <QAction>

namespace malvor {

void Ajuda1Click(TFAjuda& FAjuda) {
    dialogs().exec(&FAjuda);
}

void About1Click(TAboutBox& AboutBox) {
    dialogs().exec(&AboutBox);
}

void connectHelpCommands(QAction* Ajuda1, QAction* About1, TFAjuda* FAjuda, TAboutBox* AboutBox) {
    // A null action or dialog leaves that command unconnected; with the dialog as context, the
    // connection ends when the dialog is destroyed.
    if (Ajuda1 && FAjuda)
        QObject::connect(Ajuda1, &QAction::triggered, FAjuda, [FAjuda] { Ajuda1Click(*FAjuda); });
    if (About1 && AboutBox)
        QObject::connect(About1, &QAction::triggered, AboutBox,
                         [AboutBox] { About1Click(*AboutBox); });
}

} // namespace malvor
