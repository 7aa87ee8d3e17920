#include "ui/SuMain.h"

#include "help/NoticeTexts.h"
#include "ui/BoardLayout.h"
#include "ui/BoardView.h"
#include "ui/DialogSeam.h"
#include "ui/FileErrorText.h"
#include "ui/FocusKeeper.h"
#include "ui/GameKeeper.h"
#include "ui/GuardedApplication.h"
#include "ui/MenuCheckAccessible.h"
#include "ui/NormalWindowSize.h"
#include "ui/PlayClock.h"
#include "ui/StatusPanel.h"
#include "ui/SuConfig.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>
#include <optional>

// Resources of a static library must be registered by hand, outside any namespace.
static void initUiResources() {
    Q_INIT_RESOURCE(icons);
}

namespace malvor {

namespace {

const QString Title = QStringLiteral("Malvor |SU|DO|KU|");
const QColor BandColour(0xC0, 0xDC, 0xC0);
const QColor GivenColour(0x00, 0x00, 0xFF);
// The board panel and the number bar at the design size: cells of 44 x 44.
constexpr int BoardPanelSide = 416;
constexpr int NumberBarWidth = 36;
// The first two status panels' designed widths, widened where a text needs it.
constexpr int StatusPanelWidths[] = {60, 70};

QIcon icon(const char* name) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

// caption: with "&" before its mnemonic letter. second: a shortcut desktop
// users try first, beside the designed one; menus show the designed one.
QAction* makeAction(QObject* owner, const char* name, const QString& caption,
                    const QKeySequence& shortcut = {}, const QKeySequence& second = {}) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    if (second.isEmpty())
        action->setShortcut(shortcut);
    else
        action->setShortcuts({shortcut, second});
    return action;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    initUiResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(icon("malvor"));
    keeper_ = new GameKeeper(*this);
    history_.setFlagsAccess([this] { return gameFlags(); },
                            [this](const BoardHistory::Flags& flags) { setGameFlags(flags); });
    // Whatever changes the game, the kept copy follows.
    connect(&board_, &BoardModel::cellChanged, keeper_, &GameKeeper::gameChanged);
    connect(&history_, &BoardHistory::changed, keeper_, &GameKeeper::gameChanged);
    // A job's boards are not games of the player's.
    session_.setLentCheck([this] { return keeper_->held(); });
    connect(&history_, &BoardHistory::stepEnded, &session_,
            [this](bool kept) { session_.stepEnded(kept, history_.position()); });
    connect(&session_, &GameSession::changed, keeper_, &GameKeeper::gameChanged);

    createActions();
    createMenus();
    // The board before the tool bar: Tab's chain follows the order of making,
    // and the keys reach the board and the number bar before the buttons.
    createClient();
    createToolBar();
    createStatusBar();
    keepKeysOnTheBoard();
    playClock_ = new PlayClock(*this);
    connect(Relogio1, &QAction::toggled, playClock_, &PlayClock::setShown);
    designSize_ = computeDesignSize();
    setMinimumSize(designSize_);

    // Start-up, in its designed order.
    SelectedDigit = QStringLiteral(" ");
    DifficultyLevel = 2;
    Reg1.RegBaseKey = TRootKey::bkHKEY_CURRENT_USER;
    Reg1.CompanyName = QStringLiteral("Malvor");
    Reg1.ProgramName = QStringLiteral("Malvor Sudoku");
    Reg1.ProgramVersion = QStringLiteral("1.0");
    readSettings();

    setStatusText(NoticeText);
    setLockEnabled(true);
    PuzzleLocked = false;
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col)
            if ((col / 3 + row / 3) % 2 == 0)
                view_->setCellBackground(col, row, BandColour);
    setAcceptDrops(true);
    ResetGrid();
    UpdateCaption(QString());

    centreOnScreen();

    // A store that cannot be written does not stop the game: it starts with
    // the defaults, and the player is told once.
    if (!startupError_.isEmpty())
        reportEscapedError(startupError_);
}

TForm1::~TForm1() {
    // The clock watches the window's events and reads the game: the window hides as it is
    // destroyed, after the game is gone.
    delete playClock_;
}

QWidget* TForm1::boardView() const {
    return view_;
}

void TForm1::createActions() {
    New1 = makeAction(this, "New1", QStringLiteral("&Novo"), Qt::CTRL | Qt::Key_N);
    New1->setToolTip(QStringLiteral("Novo / Limpar"));
    New1->setIcon(icon("new"));
    Open1 = makeAction(this, "Open1", QStringLiteral("&Abrir"), Qt::CTRL | Qt::Key_A,
                       Qt::CTRL | Qt::Key_O);
    Open1->setToolTip(QStringLiteral("Abrir um puzzle gravado"));
    Open1->setIcon(icon("open"));
    Save1 = makeAction(this, "Save1", QStringLiteral("&Gravar"), Qt::CTRL | Qt::Key_G,
                       Qt::CTRL | Qt::Key_S);
    Save1->setToolTip(QStringLiteral("Gravar o puzzle actual"));
    Save1->setIcon(icon("save"));
    SaveAs1 = makeAction(this, "SaveAs1", QStringLiteral("Gravar &Como"));
    Imp1 = makeAction(this, "Imp1", QStringLiteral("&Imprimir"), Qt::CTRL | Qt::Key_P);
    Imp1->setToolTip(QString::fromUtf8("Imprimir o puzzle actual ou vários puzzles"));
    Imp1->setIcon(icon("print"));
    Exit1 = makeAction(this, "Exit1", QStringLiteral("&Sair"), Qt::CTRL | Qt::Key_X,
                       Qt::CTRL | Qt::Key_Q);
    Exit1->setToolTip(QStringLiteral("Fechar o programa e sair"));
    Exit1->setIcon(icon("exit"));

    Limpar1 = makeAction(this, "Limpar1", QStringLiteral("&Limpar"), Qt::CTRL | Qt::Key_L);
    Bloquear1 = makeAction(this, "Bloquear1", QStringLiteral("&Bloquear"), Qt::CTRL | Qt::Key_B);
    Bloquear1->setToolTip(QString::fromUtf8("Bloquear os números do puzzle"));
    {
        QIcon lock = icon("lock");
        lock.addFile(QStringLiteral(":/icons/lock-disabled.svg"), QSize(), QIcon::Disabled);
        Bloquear1->setIcon(lock);
    }
    Refazer1 = makeAction(this, "Refazer1", QStringLiteral("Re&fazer"), Qt::CTRL | Qt::Key_R);
    Refazer1->setToolTip(QStringLiteral("Reiniciar o puzzle actual"));
    Refazer1->setIcon(icon("restart"));
    BarraNum1 = makeAction(this, "BarraNum1", QStringLiteral("\"^\" Acti&vado"));
    BarraNum1->setCheckable(true);
    BarraNum1->setChecked(true);
    Comajuda1 = makeAction(this, "Comajuda1", QStringLiteral("&Com ajuda"));
    Comajuda1->setCheckable(true);
    // "Refazer" restarts the puzzle, so taking back and repeating a change
    // have names of their own that do not pair with it.
    Anular1 = makeAction(this, "Anular1", QStringLiteral("&Anular"), Qt::CTRL | Qt::Key_Z);
    Repetir1 = makeAction(this, "Repetir1", QStringLiteral("&Repetir"));
    Repetir1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The clipboard's usual keys, in this window only: a text field of another
    // window keeps its own.
    CopiarPuzzle1 =
        makeAction(this, "CopiarPuzzle1", QStringLiteral("C&opiar puzzle"), Qt::CTRL | Qt::Key_C);
    ColarPuzzle1 =
        makeAction(this, "ColarPuzzle1", QStringLiteral("Colar p&uzzle"), Qt::CTRL | Qt::Key_V);
    RealcarIguais1 =
        makeAction(this, "RealcarIguais1", QString::fromUtf8("R&ealçar números iguais"));
    RealcarIguais1->setCheckable(true);
    MostrarErros1 = makeAction(this, "MostrarErros1", QStringLiteral("Mostrar erro&s"));
    MostrarErros1->setCheckable(true);
    RealcarLinhas1 =
        makeAction(this, "RealcarLinhas1", QString::fromUtf8("Realçar linha, coluna e &quadrado"));
    RealcarLinhas1->setCheckable(true);
    Notas1 = makeAction(this, "Notas1", QStringLiteral("&Notas"));
    Notas1->setCheckable(true);
    Notas1->setToolTip(QStringLiteral("Notas: os números vão para as notas da casa"));
    Notas1->setIcon(icon("notes"));
    PreencherNotas1 = makeAction(this, "PreencherNotas1", QStringLiteral("&Preencher notas"));
    LimparNotas1 =
        makeAction(this, "LimparNotas1", QStringLiteral("Limpar notas au&tomaticamente"));
    LimparNotas1->setCheckable(true);
    LimparNotas1->setChecked(true);
    Retomar1 = makeAction(this, "Retomar1", QStringLiteral("&Retomar o jogo ao abrir"));
    Retomar1->setCheckable(true);

    Build1 = makeAction(this, "Build1", QStringLiteral("&Gerar Novo"), Qt::Key_F2);
    Build1->setToolTip(QStringLiteral("Gerar um puzzle novo"));
    Build1->setIcon(icon("generate"));
    Configurar1 = makeAction(this, "Configurar1", QStringLiteral("&Configurar"), Qt::Key_F3);
    Configurar1->setToolTip(QString::fromUtf8("Configurar nível de dificuldade"));
    Configurar1->setIcon(icon("config"));
    Configure1 = makeAction(this, "Configure1", QStringLiteral("&Configurar"));
    Configure1->setToolTip(Configurar1->toolTip());
    Configure1->setIcon(Configurar1->icon());
    // One command, two handlers: the button follows the menu item's state.
    connect(Configurar1, &QAction::enabledChanged, Configure1, &QAction::setEnabled);
    Solve2 = makeAction(this, "Solve2", QStringLiteral("&Resolver"), Qt::Key_F5);
    Solve2->setToolTip(QStringLiteral("Resolver o puzzle"));
    Solve2->setIcon(icon("solve"));
    Sugestao1 = makeAction(this, "Sugestao1", QString::fromUtf8("&Sugestão"), Qt::Key_F6);
    Relogio1 = makeAction(this, "Relogio1", QString::fromUtf8("Mostrar re&lógio"));
    Relogio1->setCheckable(true);
    Pausa1 = makeAction(this, "Pausa1", QStringLiteral("&Pausa"), Qt::Key_F7, Qt::Key_Pause);
    Pausa1->setCheckable(true);
    // The time spoken, whether the clock shows or not.
    DizerTempo1 = makeAction(this, "DizerTempo1", QStringLiteral("Dizer o &tempo"), Qt::Key_F8);
    VerificarSoluo1 =
        makeAction(this, "VerificarSoluo1", QString::fromUtf8("&Verificar Solução"), Qt::Key_F9);
    VerificarSoluo1->setToolTip(QString::fromUtf8("Verificar a solução "));
    VerificarSoluo1->setIcon(icon("verify"));
    AvaliarDificuldade1 =
        makeAction(this, "AvaliarDificuldade1", QStringLiteral("&Avaliar dificuldade"));
    GeraremExcel1 =
        makeAction(this, "GeraremExcel1", QStringLiteral("Gerar em &Excel"), Qt::Key_F10);
    GeraremExcel1->setToolTip(QStringLiteral("Gerar puzzles em Excel"));
    GeraremExcel1->setIcon(icon("excel"));
    MelhoresTempos1 = makeAction(this, "MelhoresTempos1", QStringLiteral("&Melhores tempos"));

    Ajuda1 = makeAction(this, "Ajuda1", QStringLiteral("&Ajuda"), {}, Qt::Key_F1);
    Ajuda1->setToolTip(QStringLiteral("Regras e comandos do programa"));
    Ajuda1->setIcon(icon("help"));
    About1 = makeAction(this, "About1", QStringLiteral("&Sobre"));
    About1->setToolTip(QString::fromUtf8("Informação de Copyright"));
    About1->setIcon(icon("about"));

    connect(New1, &QAction::triggered, this, &TForm1::New1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(Limpar1, &QAction::triggered, this, &TForm1::Limpar1Click);
    connect(Bloquear1, &QAction::triggered, this, &TForm1::Bloquear1Click);
    connect(Refazer1, &QAction::triggered, this, &TForm1::Refazer1Click);
    connect(BarraNum1, &QAction::triggered, this, &TForm1::BarraNum1Click);
    connect(Comajuda1, &QAction::triggered, this, &TForm1::ComAjuda1Click);
    connect(Anular1, &QAction::triggered, this, &TForm1::Anular1Click);
    connect(Repetir1, &QAction::triggered, this, &TForm1::Repetir1Click);
    connect(RealcarIguais1, &QAction::triggered, this, &TForm1::RealcarIguais1Click);
    // The check mark is the option: whoever sets it, the board follows.
    connect(RealcarIguais1, &QAction::toggled, &interaction_, &BoardInteraction::setHighlighting);
    connect(MostrarErros1, &QAction::triggered, this, &TForm1::MostrarErros1Click);
    connect(MostrarErros1, &QAction::toggled, &interaction_, &BoardInteraction::setShowClashes);
    connect(RealcarLinhas1, &QAction::triggered, this, &TForm1::RealcarLinhas1Click);
    connect(RealcarLinhas1, &QAction::toggled, &interaction_,
            &BoardInteraction::setLineHighlighting);
    connect(PreencherNotas1, &QAction::triggered, this, &TForm1::PreencherNotas1Click);
    // Not stored: the mode is the player's for this run, as the armed digit is.
    connect(Notas1, &QAction::toggled, &interaction_, &BoardInteraction::setNotesMode);
    connect(LimparNotas1, &QAction::triggered, this, &TForm1::LimparNotas1Click);
    connect(LimparNotas1, &QAction::toggled, &interaction_, &BoardInteraction::setAutoClearNotes);
    connect(Retomar1, &QAction::triggered, this, &TForm1::Retomar1Click);
    connect(Relogio1, &QAction::triggered, this, &TForm1::Relogio1Click);
    connect(Retomar1, &QAction::toggled, keeper_, &GameKeeper::setEnabled);
    connect(&history_, &BoardHistory::changed, this, &TForm1::updateHistoryActions);
    updateHistoryActions();
    connect(Configurar1, &QAction::triggered, this, &TForm1::Configurar1Click);
    connect(Configure1, &QAction::triggered, this, &TForm1::Configure1Click);

    PMenu1 = new QMenu(this);
    PMenu1->setObjectName(QStringLiteral("PMenu1"));
    PMenu1->installEventFilter(this);
    for (int d = 1; d <= 9; ++d) {
        QAction* entry = PMenu1->addAction(QString::number(d));
        entry->setObjectName(QStringLiteral("N%1").arg(d * 10 + 1));
        connect(entry, &QAction::triggered, this, [this, d] { PopupDigitClick(d); });
        PopupDigits[d - 1] = entry;
    }
}

void TForm1::createMenus() {
    installMenuCheckAccessible();
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = bar->addMenu(QStringLiteral("&Ficheiro"));
    file->setObjectName(QStringLiteral("Ficheiro1"));
    file->addActions({New1, Open1, Save1, SaveAs1, Imp1});
    file->addSeparator();
    file->addAction(Retomar1);
    file->addSeparator();
    file->addAction(Exit1);

    QMenu* edit = bar->addMenu(QStringLiteral("&Editar"));
    edit->setObjectName(QStringLiteral("Editar1"));
    edit->addActions({Anular1, Repetir1});
    edit->addSeparator();
    edit->addActions({CopiarPuzzle1, ColarPuzzle1});
    edit->addSeparator();
    edit->addActions({Limpar1, Bloquear1, Refazer1});
    edit->addSeparator();
    edit->addAction(BarraNum1);
    edit->addSeparator();
    edit->addActions({Comajuda1, RealcarIguais1, RealcarLinhas1, MostrarErros1});
    edit->addSeparator();
    edit->addActions({Notas1, PreencherNotas1, LimparNotas1});

    QMenu* puzzle = bar->addMenu(QStringLiteral("&Puzzle"));
    puzzle->setObjectName(QStringLiteral("Puzzle1"));
    puzzle->addActions({Build1, Configurar1});
    puzzle->addSeparator();
    puzzle->addActions({Solve2, Sugestao1, VerificarSoluo1, AvaliarDificuldade1});
    puzzle->addSeparator();
    // The game's time: taking a break, and whether its clock shows.
    puzzle->addActions({Pausa1, Relogio1, DizerTempo1});
    puzzle->addSeparator();
    puzzle->addAction(GeraremExcel1);
    puzzle->addSeparator();
    puzzle->addAction(MelhoresTempos1);

    QMenu* help = bar->addMenu(QStringLiteral("&Ajuda"));
    help->setObjectName(QStringLiteral("Ajuda2"));
    help->addActions({Ajuda1, About1});
}

void TForm1::createToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    // Fourteen 32-pixel buttons fill the minimum width exactly: no gaps between them.
    ToolBar1->setStyleSheet(
        QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: 0px; }"));
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    const std::pair<QAction*, const char*> buttons[] = {
        {New1, "SpeedButton1"},    {Build1, "bNovo"},
        {Open1, "bAbrir"},         {Save1, "bGravar"},
        {Imp1, "bImprimir"},       {Bloquear1, "bBloquear"},
        {Refazer1, "bRefazer"},    {Configure1, "bConfigurar"},
        {Solve2, "bResolver"},     {VerificarSoluo1, "bVerificar"},
        {GeraremExcel1, "bExcel"}, {About1, "bMalvor"},
        {Ajuda1, "Ajuda"},         {Exit1, "bSair"}};
    for (const auto& [action, name] : buttons) {
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(QLatin1String(name));
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setFixedSize(32, 32);
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        ToolBar1->addWidget(button);
    }
}

void TForm1::createClient() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setMinimumSize(1, 1);
    Panel1->installEventFilter(this);
    view_ = new BoardView(board_, interaction_, Panel1);
    connect(view_, &BoardView::cellClicked, this, &TForm1::StringGridDataClickCell);
    connect(view_, &BoardView::cellRightClicked, this, &TForm1::StringGridDataRightClickCell);
    connect(view_, &BoardView::cellMenuRequested, this, &TForm1::StringGridDataRightClickCell);
    connect(&interaction_, &BoardInteraction::entryStarted, this, &TForm1::resetStatusText);
    // Arrows and digits work at once; nothing shows until a key is used.
    view_->setFocus(Qt::OtherFocusReason);
    layout->addWidget(Panel1, 1);

    AdvPanel1 = new QFrame(client);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    AdvPanel1->setFixedWidth(NumberBarWidth);
    auto* bar = new QVBoxLayout(AdvPanel1);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    NumberGroup = new QButtonGroup(this);
    NumberGroup->setExclusive(true);
    QFont digitFont(QStringLiteral("Arial"));
    digitFont.setPixelSize(19);
    digitFont.setBold(true);
    auto addButton = [&](const char* name, int id) {
        auto* button = new QToolButton(AdvPanel1);
        button->setObjectName(QLatin1String(name));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setMinimumSize(32, 24);
        button->setMaximumSize(32, 32);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        button->setIconSize(QSize(22, 22));
        NumberGroup->addButton(button, id);
        bar->addWidget(button, 0, Qt::AlignHCenter);
        return button;
    };
    for (int d = 1; d <= 9; ++d) {
        QToolButton* button = addButton(qPrintable(QStringLiteral("E%1").arg(d)), d);
        button->setText(QString::number(d));
        button->setAccessibleName(QStringLiteral("Algarismo %1").arg(d));
        button->setFont(digitFont);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Qt::gray);
        button->setPalette(palette);
        digitButtons_[d] = button;
    }
    digitButtons_[0] = addButton("E0", 0);
    digitButtons_[0]->setIcon(icon("eraser"));
    digitButtons_[0]->setAccessibleName(QStringLiteral("Apagar"));
    digitButtons_[0]->setToolTip(QStringLiteral("Apagar: os cliques esvaziam as casas"));
    E99 = addButton("E99", 99);
    E99->setIcon(icon("pointer"));
    E99->setAccessibleName(QStringLiteral("Seta"));
    E99->setToolTip(QStringLiteral("Seta: os cliques não colocam números"));
    E99->setChecked(true);
    // A button goes down by a click, the keyboard, or an assistive
    // technology's toggle, which clicks nothing.
    connect(NumberGroup, &QButtonGroup::idToggled, this, [this](int id, bool down) {
        if (!down)
            return;
        if (id == 99)
            E99Click();
        else
            DigitClick(id);
    });
    CheckNum = new QCheckBox(QStringLiteral("^"), AdvPanel1);
    CheckNum->setObjectName(QStringLiteral("CheckNum"));
    CheckNum->setToolTip(BarraNum1->toolTip());
    // "^" alone says nothing: it is the menu's option, and says so.
    CheckNum->setAccessibleName(QString(BarraNum1->text()).remove(u'&'));
    connect(CheckNum, &QCheckBox::clicked, this, &TForm1::CheckNumClick);
    bar->addWidget(CheckNum, 0, Qt::AlignHCenter);
    // Beside the digits it changes, where it takes no width from the window.
    bNotas = new QToolButton(AdvPanel1);
    bNotas->setObjectName(QStringLiteral("bNotas"));
    bNotas->setDefaultAction(Notas1);
    bNotas->setAutoRaise(true);
    bNotas->setFixedSize(32, 24);
    bNotas->setIconSize(QSize(20, 20));
    bNotas->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addWidget(bNotas, 0, Qt::AlignHCenter);
    bar->addStretch(1);
    layout->addWidget(AdvPanel1);
    setCentralWidget(client);
}

void TForm1::keepKeysOnTheBoard() {
    // A click on the number bar arms or sets; the keys stay on the board.
    for (QWidget* widget : AdvPanel1->findChildren<QWidget*>())
        widget->setFocusPolicy(Qt::TabFocus);
    auto* keeper = new FocusKeeper(*this, *menuBar(), *view_);
    // Back from a menu or a window worked with the keys: the cursor shows where.
    connect(keeper, &FocusKeeper::focusReturned, this, [this](QWidget* widget) {
        if (widget == view_)
            interaction_.showCursor();
    });
}

void TForm1::createStatusBar() {
    StatusBarData = new QStatusBar(this);
    StatusBarData->setObjectName(QStringLiteral("StatusBarData"));
    for (int i = 0; i < 3; ++i) {
        auto* panel = new StatusPanel(StatusBarData);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[i] = panel;
    }
    // The texts the generator and the solvers show; the third panel takes the rest.
    panelTexts_[0] = {QStringLiteral("A gerar..."), QStringLiteral("a resolver..."),
                      QStringLiteral("Pronto")};
    panelTexts_[1] = {QStringLiteral("Resolvido")};
    for (int i = 0; i < 2; ++i) {
        fitStatusPanel(i);
        panels_[i]->installEventFilter(this);
        StatusBarData->addWidget(panels_[i]);
    }
    panels_[2]->setMinimumWidth(1);
    StatusBarData->addWidget(panels_[2], 1);
    // Never seen: it speaks the board's changes, which the board shows itself.
    auto* boardNews = new StatusPanel(StatusBarData);
    boardNews->setObjectName(QStringLiteral("BoardNews"));
    boardNews->hide();
    connect(view_, &BoardView::cellsSpoken, boardNews, [this, boardNews](const QString& text) {
        if (!batchPainting())
            boardNews->say(text);
    });
    setStatusBar(StatusBarData);
}

void TForm1::fitStatusPanel(int index) {
    StatusPanel* panel = panels_.at(index);
    const QString shown = panel->text();
    int width = StatusPanelWidths[index];
    for (const QString& text : panelTexts_.at(index)) {
        panel->setText(text);
        width = std::max(width, panel->sizeHint().width());
    }
    panel->setText(shown);
    panel->setFixedWidth(width);
}

QSize TForm1::computeDesignSize() {
    // Lay the window out once and see what the menu, tool and status bars
    // take around the client area, in this desktop's style and font.
    const QSize client(BoardPanelSide + NumberBarWidth, BoardPanelSide);
    ensurePolished();
    resize(client);
    layout()->invalidate();
    layout()->activate();
    return client + (size() - centralWidget()->size());
}

void TForm1::centreOnScreen() {
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::applyStoredOuterSize() {
    // Once, when the window system first tells the frame it draws round the window.
    if (outerSizeApplied_ || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    outerSizeApplied_ = true;
    // A size the player or the window system chose meanwhile stays.
    if (size() != startSize_ || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    resize((storedOuterSize_ - frameSize).expandedTo(minimumSize()));
    centreOnScreen();
}

int TForm1::readSetting(const QString& name, int absentValue, int badValue) {
    if (Reg1.HasSetting(name)) {
        QString text;
        Reg1.ReadSetting(name, text);
        bool ok = false;
        const int value = text.toInt(&ok);
        return ok ? value : badValue;
    }
    try {
        Reg1.WriteSetting(name, QString::number(absentValue));
    } catch (const std::exception& error) {
        if (startupError_.isEmpty())
            startupError_ = escapedErrorText(error);
    }
    return absentValue;
}

QSize TForm1::boundedOuterSize(QSize outer) const {
    // On the screen, however large the stored size, and never below the design size.
    if (const QScreen* shown = screen())
        outer = outer.boundedTo(shown->availableGeometry().size());
    return outer.expandedTo(designSize_);
}

void TForm1::readSettings() {
    // A store that cannot be opened (a named pipe, a folder, a huge file) is
    // not read: the game starts with the defaults and says so once here.
    if (const std::optional<FileError> refused = Reg1.Refusal()) {
        const QString line =
            fileErrorText(*refused) + QString::fromUtf8(" Uso os valores predefinidos.");
        std::fprintf(stderr, "malvor-sudoku: %s\n", line.toLocal8Bit().constData());
    }
    const int level = readSetting(QStringLiteral("Nivel"), 2, 2);
    // The program never stores a level outside the four; anything else is the default.
    DifficultyLevel = level >= 0 && level <= 3 ? level : 2;
    const int help = readSetting(QStringLiteral("Ajuda"), 0, 0);
    // A first start has the "^" option on; a stored text that is no number leaves it off.
    const int numberBar = readSetting(QStringLiteral("BarraN"), 1, 0);
    const int height = readSetting(QStringLiteral("Altura"), 480, 480);
    const int width = readSetting(QStringLiteral("Largura"), 385, 385);
    const int highlight = readSetting(QStringLiteral("Realce"), 0, 0);
    const int clashes = readSetting(QStringLiteral("Erros"), 0, 0);
    const int clearNotes = readSetting(QStringLiteral("LimparNotas"), 1, 1);
    const int resume = readSetting(QStringLiteral("Retomar"), 0, 0);
    const int clock = readSetting(QStringLiteral("Relogio"), 0, 0);
    const int lines = readSetting(QStringLiteral("RealceLinhas"), 0, 0);
    const int maximised = readSetting(QStringLiteral("Maximizada"), 0, 0);
    // The stored size is the outer one; until the frame is known it stands for the inside.
    storedOuterSize_ = boundedOuterSize(QSize(width, height));
    resize(storedOuterSize_);
    startSize_ = size();
    Comajuda1->setChecked(help != 0);
    BarraNum1->setChecked(numberBar == 1);
    CheckNum->setChecked(BarraNum1->isChecked());
    RealcarIguais1->setChecked(highlight != 0);
    MostrarErros1->setChecked(clashes != 0);
    LimparNotas1->setChecked(clearNotes != 0);
    Retomar1->setChecked(resume != 0);
    Relogio1->setChecked(clock != 0);
    RealcarLinhas1->setChecked(lines != 0);
    // Over the stored size, which stays the size the window goes back to.
    if (maximised != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
    normalSize_ = new NormalWindowSize(*this, storedOuterSize_);
}

// Status bar ------------------------------------------------------------------

void TForm1::setStatusPanel(int index, const QString& text) {
    StatusPanel* panel = panels_.at(index);
    if (index < 2 && !panelTexts_.at(index).contains(text)) {
        panelTexts_.at(index) << text;
        fitStatusPanel(index);
        // Laid out now: the text shows whole at once, even inside a long command.
        if (QLayout* layout = StatusBarData->layout())
            layout->activate();
    }
    if (panel->text() == text)
        return;
    panel->setText(text);
    if (!StatusBarData->isVisible())
        return;
    // News only: not the notice every command shows again, nor the texts a
    // batch runs through.
    if (!batchPainting() && !text.trimmed().isEmpty() && text != NoticeText)
        panel->announce();
    // In a batch the label's own update waits for the next frame when this one
    // is painted already.
    if (batchPainting())
        paintPending();
    else
        StatusBarData->repaint();
}

QString TForm1::statusPanel(int index) const {
    return panels_.at(index)->text();
}

void TForm1::setStatusText(const QString& text) {
    StatusText = text;
    setStatusPanel(2, StatusText);
}

void TForm1::resetStatusText() {
    setStatusText(NoticeText);
}

// Painting inside a batch -----------------------------------------------------

TForm1::BatchPainting::BatchPainting(TForm1& form) : form_(form) {
    if (form_.batchDepth_++ > 0)
        return;
    const QScreen* shown = form_.screen();
    form_.pacer_.setRefreshRate(shown ? shown->refreshRate() : 0);
    form_.pacer_.reset();
}

TForm1::BatchPainting::~BatchPainting() {
    if (--form_.batchDepth_ > 0)
        return;
    form_.view_->dropNews();
    if (form_.isVisible())
        form_.repaint();
}

void TForm1::paintPending() {
    if (batchPainting()) {
        if (!pacer_.due())
            return;
        // Marked first: whatever the events below bring waits for the next frame.
        pacer_.painted();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Board helpers ---------------------------------------------------------------

void TForm1::UpdateCaption(const QString& name) {
    CurrentFile = name;
    keeper_->gameChanged();
    if (name.isEmpty()) {
        setWindowTitle(Title);
        return;
    }
    // Both separators: a Windows path stays readable on Linux and the other way round.
    const int cut = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    setWindowTitle(Title + QStringLiteral(" - ") + name.mid(cut + 1));
}

void TForm1::ResetGrid() {
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col)
            board_.setText(col, row, QStringLiteral(" "));
}

int TForm1::CellNumber(int col, int row) const {
    return board_.cellNumber(col, row);
}

void TForm1::setLockEnabled(bool on) {
    Bloquear1->setEnabled(on);
    keeper_->gameChanged();
}

bool TForm1::lockEnabled() const {
    return Bloquear1->isEnabled();
}

void TForm1::resetHistory() {
    interaction_.restart();
}

BoardHistory::Flags TForm1::gameFlags() const {
    return {lockEnabled(), PuzzleLocked, CurrentFile};
}

void TForm1::setGameFlags(const BoardHistory::Flags& flags) {
    setLockEnabled(flags.lockEnabled);
    PuzzleLocked = flags.puzzleLocked;
    if (flags.fileName != CurrentFile)
        UpdateCaption(flags.fileName);
}

void TForm1::LayoutBoard() {
    const BoardLayout l = computeBoardLayout(Panel1->width(), Panel1->height());
    view_->setCellSize(l.cellWidth, l.cellHeight);
    view_->setGeometry(l.board);
    QFont font = view_->font();
    font.setPointSize(l.fontPoints);
    view_->setFont(font);
    for (int i = 0; i < 4; ++i)
        view_->shape(i)->setGeometry(l.shapes[i]);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::Resize)
        LayoutBoard();
    if (watched == PMenu1 && event->type() == QEvent::KeyPress &&
        popupDigitKey(*static_cast<QKeyEvent*>(event)))
        return true;
    for (int i = 0; i < 2; ++i)
        if (watched == panels_.at(i) &&
            (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            fitStatusPanel(i);
    return QMainWindow::eventFilter(watched, event);
}

// Board commands --------------------------------------------------------------

void TForm1::startNewGame(bool generated, int level) {
    if (history_.recording())
        session_.parkForUndo(history_.position(), board_.state());
    session_.newGame(generated, level);
    // The board the command puts there is looked at when its step ends.
    if (history_.recording())
        session_.boardSet();
}

void TForm1::Limpar1Click() {
    const BoardHistory::Recording step(history_);
    startNewGame(false, DifficultyLevel);
    interaction_.endHighlight();
    setLockEnabled(true);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            board_.setColour(col, row, Qt::black);
            board_.setLocked(col, row, false);
            board_.setText(col, row, QString());
            board_.setNotes(col, row, 0);
        }
    }
    resetStatusText();
    // An empty board is not the one a solve spoke of.
    setStatusPanel(1, QString());
}

void TForm1::New1Click() {
    // Taken back whole, the file's name too: the player finds their game again.
    const BoardHistory::Recording step(history_);
    resetStatusText();
    Limpar1Click();
    ResetGrid();
    UpdateCaption(QString());
}

void TForm1::Bloquear1Click() {
    // Locked by the player, the board becomes the puzzle: complete already, it is no finish.
    if (!history_.recording())
        session_.boardSet();
    const BoardHistory::Recording step(history_);
    interaction_.endHighlight();
    resetStatusText();
    setLockEnabled(false);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            if (CellNumber(col, row) > 0) {
                board_.setColour(col, row, GivenColour);
                board_.setLocked(col, row, true);
            }
        }
    }
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            if (CellNumber(col, row) == 0) {
                board_.setColour(col, row, Qt::black);
                board_.setLocked(col, row, false);
            }
        }
    }
    PuzzleLocked = true;
}

void TForm1::Refazer1Click() {
    const BoardHistory::Recording step(history_);
    interaction_.endHighlight();
    resetStatusText();
    // The player's digits and notes go; the givens stay.
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col)
            if (!board_.locked(col, row)) {
                board_.setText(col, row, QString());
                board_.setNotes(col, row, 0);
            }
    setStatusPanel(1, QString());
}

void TForm1::Exit1Click() {
    close();
}

// Digit entry -----------------------------------------------------------------

void TForm1::DigitClick(int digit) {
    SelectedDigit = digit == 0 ? QStringLiteral(" ") : QString::number(digit);
}

void TForm1::E99Click() {}

void TForm1::StringGridDataClickCell(int col, int row) {
    if (!E99->isChecked() && interaction_.place(col, row, SelectedDigit) &&
        BarraNum1->isChecked()) {
        E99->setChecked(true);
        SelectedDigit.clear();
    }
    // Whatever the number bar did with the click, it points at a cell.
    interaction_.pointAt(col, row);
}

void TForm1::BarraNum1Click() {
    const bool on = BarraNum1->isChecked();
    CheckNum->setChecked(on);
    if (on) {
        SelectedDigit.clear();
        E99->setChecked(true);
    }
    Reg1.WriteSetting(QStringLiteral("BarraN"), on ? QStringLiteral("1") : QStringLiteral("0"));
    CheckNum->setChecked(BarraNum1->isChecked());
}

void TForm1::CheckNumClick() {
    const bool on = CheckNum->isChecked();
    BarraNum1->setChecked(on);
    Reg1.WriteSetting(QStringLiteral("BarraN"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TForm1::popupDigitKey(const QKeyEvent& event) {
    // A digit typed in the popup: an allowed one is entered as its entry
    // would be, another does nothing; the keypad's digits count too.
    const int key = event.key();
    if (key < Qt::Key_1 || key > Qt::Key_9 ||
        (event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != 0)
        return false;
    QAction* entry = PopupDigits[key - Qt::Key_1];
    if (entry->isEnabled()) {
        PMenu1->hide();
        entry->trigger();
    }
    return true;
}

void TForm1::PopupDigitClick(int digit) {
    interaction_.enter(PopupCol, PopupRow, QString::number(digit));
}

// History and highlighting ----------------------------------------------------

void TForm1::Anular1Click() {
    moveInHistory(&BoardHistory::undo);
}

void TForm1::Repetir1Click() {
    moveInHistory(&BoardHistory::redo);
}

void TForm1::moveInHistory(bool (BoardHistory::*move)()) {
    resetStatusText();
    const std::size_t from = history_.position();
    const BoardModel::State before = board_.state();
    bool moved = false;
    {
        const QScopedValueRollback moving(movingInHistory_, true);
        moved = (history_.*move)();
    }
    if (moved) {
        // A solve taken back or repeated: the board is no longer the one the
        // second panel spoke of.
        setStatusPanel(1, QString());
        session_.historyMoved(from, before, history_.position(), board_.state());
    }
}

void TForm1::updateHistoryActions() {
    Anular1->setEnabled(history_.canUndo());
    Repetir1->setEnabled(history_.canRedo());
}

void TForm1::writeOption(const char* name, bool on) {
    Reg1.WriteSetting(QLatin1String(name), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void TForm1::RealcarIguais1Click() {
    writeOption("Realce", RealcarIguais1->isChecked());
}

void TForm1::MostrarErros1Click() {
    writeOption("Erros", MostrarErros1->isChecked());
}

void TForm1::RealcarLinhas1Click() {
    writeOption("RealceLinhas", RealcarLinhas1->isChecked());
}

void TForm1::PreencherNotas1Click() {
    interaction_.fillNotes();
}

void TForm1::LimparNotas1Click() {
    writeOption("LimparNotas", LimparNotas1->isChecked());
}

void TForm1::Retomar1Click() {
    writeOption("Retomar", Retomar1->isChecked());
}

void TForm1::Relogio1Click() {
    writeOption("Relogio", Relogio1->isChecked());
}

// Candidate popup -------------------------------------------------------------

void TForm1::StringGridDataRightClickCell(int col, int row, const QPoint&) {
    PopupRow = row;
    PopupCol = col;
    interaction_.pointAt(col, row);
    view_->setFocus(Qt::MouseFocusReason);
    const bool help = Comajuda1->isChecked();
    const bool openPopup = CellNumber(col, row) == 0 && help;
    const std::array<bool, 10> allowed = interaction_.allowedDigits(col, row);
    for (int d = 1; d <= 9; ++d)
        PopupDigits[d - 1]->setEnabled(allowed[d]);
    StatusText = help ? interaction_.candidateText(col, row) : NoticeText;
    setStatusPanel(2, StatusText);
    if (openPopup)
        PMenu1->popup(besideCell(col, row, PMenu1->sizeHint()));
}

QPoint TForm1::besideCell(int col, int row, const QSize& size) const {
    // Right of the cell, or left of it where the screen ends: the cell and
    // its row stay in sight while a digit is chosen.
    const QRect cell = view_->cellRect(col, row);
    const QPoint right = view_->mapToGlobal(QPoint(cell.right() + 1, cell.top()));
    const QPoint left = view_->mapToGlobal(QPoint(cell.left() - size.width(), cell.top()));
    const QScreen* shown = view_->screen();
    if (!shown || right.x() + size.width() <= shown->availableGeometry().right() + 1)
        return right;
    return left;
}

void TForm1::ComAjuda1Click() {
    const bool on = Comajuda1->isChecked();
    if (!on)
        StatusText = NoticeText;
    setStatusPanel(2, StatusText);
    Reg1.WriteSetting(QStringLiteral("Ajuda"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

// Difficulty window -----------------------------------------------------------

void TForm1::Configurar1Click() {
    if (!formConfig_)
        return;
    formConfig_->FormActivate();
    dialogs().exec(formConfig_);
}

void TForm1::Configure1Click() {
    if (!formConfig_)
        return;
    formConfig_->FormActivate();
    dialogs().exec(formConfig_);
}

// Window events ---------------------------------------------------------------

bool TForm1::playerWorkWouldBeLost() const {
    // Nothing to lose: "Retomar" keeps the game, a finished or solved one is over, and a
    // board without a digit or note of the player's is not a game in progress.
    const PlayRecord record = session_.record();
    if (Retomar1->isChecked() || keeper_->held() || record.finished || record.solves > 0)
        return false;
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col)
            if (!board_.locked(col, row) &&
                (board_.cellNumber(col, row) > 0 || board_.notes(col, row) != 0))
                return true;
    return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Sair, Ctrl+X, Alt+F4 and the close box all end here: one question, "Não" first.
    if (playerWorkWouldBeLost() &&
        !askYesNo(this, QStringLiteral("Sair e perder o jogo em curso?"), QMessageBox::No)) {
        event->ignore();
        return;
    }
    event->accept();
    // With "Retomar" on, the game as it stands now; nothing otherwise.
    keeper_->keepNow();
    // The outer size, frame included, as a start-up gives it back; a
    // maximised window keeps the size it goes back to.
    const QSize outer = boundedOuterSize(normalSize_->outerSize());
    Reg1.WriteSetting(QStringLiteral("Altura"), QString::number(outer.height()));
    Reg1.WriteSetting(QStringLiteral("Largura"), QString::number(outer.width()));
    Reg1.WriteSetting(QStringLiteral("Maximizada"), windowState() & Qt::WindowMaximized
                                                        ? QStringLiteral("1")
                                                        : QStringLiteral("0"));
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    applyStoredOuterSize();
}

void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    applyStoredOuterSize();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    emit filesDropped(paths);
}

} // namespace malvor
