#include "files/windows/FileCommands.h"

#include "files/AtomicSaveFile.h"
#include "files/FileNames.h"
#include "files/PuzzleFile.h"
#include "files/windows/BoardFile.h"
#include "ui/DialogSeam.h"
#include "ui/GuardedApplication.h"
#include "ui/SuMain.h"

#include <QFileInfo>
#include <exception>

namespace malvor {

const QString FileCommands::SaveFilter = QStringLiteral("Ficheiros SuDoku (*.sku);;Todos (*.*)");
const QString FileCommands::OpenFilter = QStringLiteral("Ficheiros Su Doku (*.sku);;Todos  (*.*)");
const QString FileCommands::DefaultSuffix = QStringLiteral("sku");
const QString FileCommands::OverwriteQuestion =
    QString::fromUtf8("Este Ficheiro já existe. Escrevo por cima?");

// Repeated here so that no dialog implementation can skip it.
QString WithDefaultSuffix(const QString& name, const QString& suffix) {
    const QFileInfo info(name);
    if (info.isDir() || info.fileName().contains(u'.'))
        return name;
    return name + u'.' + suffix;
}

namespace {

// True when the file is there but holds no puzzle: a file that Open rejected
// stays current, and it may be anything (a picture dropped by mistake).
bool holdsSomethingElse(const QString& name) {
    if (!QFileInfo::exists(name))
        return false;
    try {
        return !loadPuzzleFile(name).has_value();
    } catch (const std::exception&) {
        return true;
    }
}

} // namespace

FileCommands::FileCommands(TForm1& form) : QObject(&form), form_(form) {
    connect(form.Save1, &QAction::triggered, this, &FileCommands::Save1Click);
    connect(form.SaveAs1, &QAction::triggered, this, &FileCommands::SaveAs1Click);
    connect(form.Open1, &QAction::triggered, this, &FileCommands::Open1Click);
    connect(&form, &TForm1::filesDropped, this, &FileCommands::AcceptFiles);
}

void FileCommands::SavePuzzleAs() {
    // The game's own file, else only the folder: after a new game, the name last chosen
    // belongs to another puzzle, and Enter, Enter would write over it.
    QString start = form_.CurrentFile;
    if (start.isEmpty() && !saveDialogName_.isEmpty())
        start = QFileInfo(saveDialogName_).absolutePath();
    const QString chosen = dialogs().saveFileName(&form_, QStringLiteral("Gravar Como"), start,
                                                  SaveFilter, DefaultSuffix);
    if (chosen.isEmpty())
        return;
    const QString name = WithDefaultSuffix(chosen, DefaultSuffix);
    saveDialogName_ = name;
    // A file that cannot be replaced is said so before any question.
    checkSaveCanBegin(name);
    if (QFileInfo::exists(name) && !askYesNo(&form_, OverwriteQuestion))
        return;
    WritePuzzleFile(form_, name);
    form_.UpdateCaption(name);
}

void FileCommands::SavePuzzle() {
    if (form_.CurrentFile.isEmpty()) {
        SavePuzzleAs();
        return;
    }
    checkSaveCanBegin(form_.CurrentFile);
    if (holdsSomethingElse(form_.CurrentFile) && !askYesNo(&form_, OverwriteQuestion))
        return;
    WritePuzzleFile(form_, form_.CurrentFile);
}

void FileCommands::OpenPuzzle() {
    const QString name = dialogs().openFileName(&form_, QStringLiteral("Abrir"), openDialogName_,
                                                OpenFilter, DefaultSuffix);
    if (name.isEmpty())
        return;
    openDialogName_ = name;
    OpenAsStep(form_, name);
}

namespace {

// What follows every puzzle opened as a new game.
void openedAs(TForm1& form, const QString& name) {
    form.UpdateCaption(name);
    form.PuzzleLocked = true;
}

} // namespace

void OpenAsStep(TForm1& form, const QString& name) {
    // The game it replaces comes back whole with Anular, its file name too.
    const BoardHistory::Recording step(form.history());
    form.startNewGame(false, form.DifficultyLevel);
    ReadPuzzleFile(form, name);
    openedAs(form, name);
}

void OpenAsStep(TForm1& form, const PuzzleCells& cells) {
    const BoardHistory::Recording step(form.history());
    form.startNewGame(false, form.DifficultyLevel);
    placePuzzle(form, cells);
    openedAs(form, QString());
}

void FileCommands::Save1Click() {
    form_.resetStatusText();
    SavePuzzle();
}

void FileCommands::SaveAs1Click() {
    form_.resetStatusText();
    SavePuzzleAs();
}

void FileCommands::Open1Click() {
    form_.resetStatusText();
    OpenPuzzle();
    form_.PuzzleLocked = true;
}

void FileCommands::AcceptFiles(const QStringList& paths) {
    if (paths.size() != 1)
        return;
    const BoardHistory::Recording step(form_.history());
    form_.startNewGame(false, form_.DifficultyLevel);
    ReadPuzzleFile(form_, paths.constFirst());
    form_.UpdateCaption(paths.constFirst());
}

void openFromCommandLine(TForm1& form, const QStringList& arguments) {
    if (arguments.size() != 1)
        return;
    // A folder or an unreadable file is there all the same: reading it says why.
    if (!pathExists(arguments.constFirst())) {
        showMessage(
            &form, QString::fromUtf8("Não encontro o ficheiro \"%1\"").arg(arguments.constFirst()));
        return;
    }
    // The current file is kept as a full path, whatever the folder Save runs in.
    const QString name = absoluteFileName(arguments.constFirst());
    // Start-up runs outside the event loop's error report, so report here.
    try {
        form.startNewGame(false, form.DifficultyLevel);
        ReadPuzzleFile(form, name);
    } catch (const std::exception& error) {
        reportEscapedError(escapedErrorText(error));
        return;
    }
    form.UpdateCaption(name);
}

} // namespace malvor
