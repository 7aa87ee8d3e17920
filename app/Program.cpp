#include "app/Program.h"

#include "engine/Random.h"
#include "engine/windows/PuzzleCommands.h"
#include "engine/windows/ReportWindow.h"
#include "files/BestTimes.h"
#include "files/EndingSignals.h"
#include "files/windows/BestTimesWindow.h"
#include "files/windows/FileCommands.h"
#include "files/windows/PuzzleClipboard.h"
#include "help/windows/HelpCommands.h"
#include "help/windows/SuAbout.h"
#include "help/windows/Uajuda.h"
#include "print/windows/PrintCommands.h"
#include "print/windows/Unit3.h"
#include "ui/GameKeeper.h"
#include "ui/GameSession.h"
#include "ui/SuConfig.h"
#include "ui/SuMain.h"
#include "workbook/windows/XLS_Export.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace malvor {

namespace {

// Our own catalogue of Qt's texts, built into the program.
constexpr const char* OwnCatalogue = "malvor_qt_pt_PT";

} // namespace

Program::Program(const QStringList& arguments) : form1_(std::make_unique<TForm1>()) {
    random::seedFromClock();
    attachCommands();
    handleCommandLine(arguments);
    createAboutBox();
    createFormConfig();
    createFrmXLs();
    createFV();
    createFAjuda();
    createFormImp();
    createBestTimes();
    // What start-up put on the board is no change of the player's: the kept
    // game is written only once the player plays.
    form1_->gameKeeper().startWatching();
}

Program::~Program() = default;

void Program::show() {
    form1_->show();
}

void Program::endOnSignalsAsAClose() {
    TForm1* form = form1_.get();
    endThroughEventLoop([form](int) { form->gameKeeper().keepAtEnd(); });
}

// Commands that need only the main window, one block per subsystem.
void Program::attachCommands() {
    // Puzzle files: Abrir, Gravar, Gravar Como and files dropped on the window.
    new FileCommands(*form1_);
    // A puzzle copied as one line, and pasted as a new game.
    new PuzzleClipboard(*form1_);
}

void Program::handleCommandLine(const QStringList& arguments) {
    // A puzzle file named there wins over the game kept at the last close.
    if (arguments.size() == 1)
        openFromCommandLine(*form1_, arguments);
    else
        form1_->gameKeeper().resume();
}

// The secondary windows, each with the commands that show it.

void Program::createAboutBox() {
    auto* box = new TAboutBox(form1_.get());
    aboutBox_ = box;
    connectHelpCommands(nullptr, form1_->About1, nullptr, box);
}

void Program::createFormConfig() {
    formConfig_ = new TFormConfig(*form1_, form1_.get());
    form1_->setFormConfig(formConfig_);
}

void Program::createFrmXLs() {
    frmXLs_ = new TfrmXLs(*form1_, *formConfig_, form1_.get());
    // The export window names the chosen level in its label.
    QObject::connect(formConfig_, &TFormConfig::levelChosen, frmXLs_, &TfrmXLs::LevelChosen);
    QObject::connect(form1_->GeraremExcel1, &QAction::triggered, frmXLs_,
                     &TfrmXLs::GeraremExcel1Click);
}

void Program::createFV() {
    auto* fv = new TFV(form1_->ReportLines, form1_.get());
    fv->hide();
    fv_ = fv;
    puzzleCommands_ = new PuzzleCommands(*form1_, formConfig_, fv, form1_.get());
    // The export drives Generate and Solve for every puzzle it makes.
    frmXLs_->setPuzzleCommands(puzzleCommands_);
}

void Program::createFAjuda() {
    auto* help = new TFAjuda(form1_.get());
    fAjuda_ = help;
    connectHelpCommands(form1_->Ajuda1, nullptr, help, nullptr);
}

void Program::createFormImp() {
    auto* imp = new TFormImp(*form1_, form1_.get());
    imp->hide();
    formImp_ = imp;
    printCommands_ = new PrintCommands(*form1_, *imp, *formConfig_, *puzzleCommands_, form1_.get());
}

void Program::createBestTimes() {
    bestTimes_ = std::make_unique<BestTimes>();
    bestTimes_->load();
    bestTimesWindow_ = new BestTimesWindow(*bestTimes_, form1_.get());
    TForm1* form = form1_.get();
    BestTimesWindow* window = bestTimesWindow_;
    // Opens on the level being played.
    QObject::connect(form->MelhoresTempos1, &QAction::triggered, window,
                     [form, window] { window->MelhoresTempos1Click(form->DifficultyLevel); });
    // A generated puzzle the player finished without Resolver is measured against the best.
    QObject::connect(&form->gameSession(), &GameSession::gameFinished, window,
                     [form, window](int level, qint64 seconds, int hints, bool generated) {
                         if (window->gameFinished(level, seconds, hints, generated) == 1)
                             form->gameSession().setNewBest();
                     });
}

bool Program::loadQtTranslations(QCoreApplication& app) {
    // Once per run: a second call finds the catalogues already in place.
    if (app.findChild<QTranslator*>(OwnCatalogue, Qt::FindDirectChildrenOnly))
        return true;
    // Dates, numbers and file types the dialogs show follow the same language.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    // A translator installed later is asked first: Qt's European Portuguese
    // catalogues, then ours above them, which fills their gaps and mends their
    // slips. No Brazilian catalogue: its words would mix with ours.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const std::pair<const char*, QString> catalogues[] = {
        {"qt_pt_PT", folder},
        {"qtbase_pt_PT", folder},
        {OwnCatalogue, QStringLiteral(":/translations")}};
    bool ownLoaded = false;
    for (const auto& [name, where] : catalogues) {
        auto translator = std::make_unique<QTranslator>(&app);
        if (!translator->load(QLatin1String(name), where))
            continue;
        translator->setObjectName(QLatin1String(name));
        ownLoaded = ownLoaded || qstrcmp(name, OwnCatalogue) == 0;
        app.installTranslator(translator.release());
    }
    return ownLoaded;
}

} // namespace malvor
