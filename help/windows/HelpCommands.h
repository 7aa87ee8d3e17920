#pragma once

class QAction;

namespace malvor {

class TAboutBox;
class TFAjuda;

// The two commands of the "Ajuda" menu; menu item and tool bar button share
// the action, so one connection serves both.
void Ajuda1Click(TFAjuda& FAjuda);
void About1Click(TAboutBox& AboutBox);
void connectHelpCommands(QAction* Ajuda1, QAction* About1, TFAjuda* FAjuda, TAboutBox* AboutBox);

} // namespace malvor
