#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace malvor {

class PuzzleCells;
class TForm1;

// The main window's puzzle file commands: Gravar, Gravar Como and Abrir, files
// dropped on the window, and a file named on the command line.
class FileCommands : public QObject {
    Q_OBJECT
public:
    // Connects the window's actions and its drop signal; lives as its child.
    explicit FileCommands(TForm1& form);

    static const QString SaveFilter;
    static const QString OpenFilter;
    static const QString DefaultSuffix;
    // Asked before a file the player named is written over.
    static const QString OverwriteQuestion;

    void SavePuzzleAs();
    void SavePuzzle();
    void OpenPuzzle();

public slots:
    void Save1Click();
    void SaveAs1Click();
    void Open1Click();
    void AcceptFiles(const QStringList& paths);

private:
    TForm1& form_;
    // Abrir starts from the name last chosen in it; Gravar Como from the game's
    // own file, or the folder of the name last chosen in it.
    QString saveDialogName_;
    QString openDialogName_;
};

// Abrir's reading of a chosen file, as one step of the history.
void OpenAsStep(TForm1& form, const QString& name);
// A puzzle that comes from no file (pasted), opened the same way: a new game
// of its own, without a file name, taken back whole with Anular.
void OpenAsStep(TForm1& form, const PuzzleCells& cells);

// A name typed without extension gets the suffix, as a save dialog would add it.
QString WithDefaultSuffix(const QString& name, const QString& suffix);

// The program's arguments, without its own name: exactly one opens that file,
// or names it when it is missing; none or several do nothing.
void openFromCommandLine(TForm1& form, const QStringList& arguments);

} // namespace malvor
