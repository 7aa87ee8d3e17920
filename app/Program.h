#pragma once

#include <QStringList>
#include <memory>

class QCoreApplication;
class QDialog;

namespace malvor {

class BestTimes;
class BestTimesWindow;
class PrintCommands;
class PuzzleCommands;
class TForm1;
class TFormConfig;
class TfrmXLs;

// The program's windows for the whole run, created in their fixed order:
// the main window, then each subsystem's commands attached to it, then the
// command line, then the secondary windows (all hidden until a command shows one).
class Program {
public:
    // arguments: the command line without the program's own name.
    explicit Program(const QStringList& arguments);
    ~Program();

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void show();

    // Logout, shutdown or a kill (SIGTERM, SIGHUP, SIGINT) end the game as a
    // close does: the game kept when "Retomar" is on, the temporary files
    // removed; a second signal ends it at once. Signal handlers must be in place.
    void endOnSignalsAsAClose();

    TForm1& form1() const { return *form1_; }
    QDialog* aboutBox() const { return aboutBox_; }
    TFormConfig* formConfig() const { return formConfig_; }
    TfrmXLs* frmXLs() const { return frmXLs_; }
    QDialog* fv() const { return fv_; }
    QDialog* fAjuda() const { return fAjuda_; }
    QDialog* formImp() const { return formImp_; }
    // Generate, Solve and Verify, for the commands that drive them.
    PuzzleCommands* puzzleCommands() const { return puzzleCommands_; }
    // The Print command and its job.
    PrintCommands* printCommands() const { return printCommands_; }
    // "Melhores tempos": the store read at start, and its window.
    BestTimes& bestTimes() const { return *bestTimes_; }
    BestTimesWindow* bestTimesWindow() const { return bestTimesWindow_; }

    // Qt's own dialogs and buttons in European Portuguese, whatever the
    // system's locale: Qt's catalogues with ours above them. Returns false
    // when our own catalogue could not be loaded.
    static bool loadQtTranslations(QCoreApplication& app);

private:
    void attachCommands();
    void handleCommandLine(const QStringList& arguments);
    void createAboutBox();
    void createFormConfig();
    void createFrmXLs();
    void createFV();
    void createFAjuda();
    void createFormImp();
    void createBestTimes();

    std::unique_ptr<BestTimes> bestTimes_;
    std::unique_ptr<TForm1> form1_;
    QDialog* aboutBox_ = nullptr;
    TFormConfig* formConfig_ = nullptr;
    TfrmXLs* frmXLs_ = nullptr;
    QDialog* fv_ = nullptr;
    QDialog* fAjuda_ = nullptr;
    QDialog* formImp_ = nullptr;
    PuzzleCommands* puzzleCommands_ = nullptr;
    PrintCommands* printCommands_ = nullptr;
    BestTimesWindow* bestTimesWindow_ = nullptr;
};

} // namespace malvor
