#include "engine/windows/PuzzleCommands.h"

#include "engine/CandidateHint.h"
#include "engine/Hint.h"
#include "engine/SolutionCheck.h"
#include "engine/SolvePuzzle.h"
#include "engine/SuGrid.h"
#include "engine/windows/FinishWatch.h"
#include "engine/windows/FormBoard.h"
#include "engine/windows/ReportWindow.h"
#include "ui/DialogSeam.h"
#include "ui/SuConfig.h"
#include "ui/SuMain.h"

#include <QColor>

namespace malvor {

PuzzleCommands::PuzzleCommands(TForm1& form, TFormConfig* config, TFV* fv, QObject* parent)
    : QObject(parent), form_(form), config_(config), fv_(fv) {
    connect(form.Build1, &QAction::triggered, this, &PuzzleCommands::Build1Click);
    connect(form.Solve2, &QAction::triggered, this, &PuzzleCommands::Solve2Click);
    connect(form.Sugestao1, &QAction::triggered, this, &PuzzleCommands::Sugestao1Click);
    connect(form.VerificarSoluo1, &QAction::triggered, this, &PuzzleCommands::VerificarSoluo1Click);
    connect(form.AvaliarDificuldade1, &QAction::triggered, this,
            &PuzzleCommands::AvaliarDificuldade1Click);
    new FinishWatch(form, this);
}

void PuzzleCommands::Build1Click() {
    // One step, taken back whole: the game in progress, its notes, locks and
    // file name come back with Anular.
    const BoardHistory::Recording step(form_.history());
    const int level = config_ ? config_->itemIndex() : form_.DifficultyLevel;
    form_.startNewGame(true, level);
    form_.interaction().endHighlight();
    form_.resetStatusText();
    BoardModel& board = form_.board();
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row) {
            board.setColour(col, row, QColor(Qt::black));
            board.setLocked(col, row, false);
            board.setNotes(col, row, 0);
        }
    const int attempts = RemovalAttempts(level);
    form_.setStatusPanel(0, QStringLiteral("A gerar..."));
    form_.setStatusPanel(1, QStringLiteral(" "));

    std::int32_t counter = 0;
    TGridData record(2, counter, 20);
    record.Build(attempts);
    FormBoard view(form_);
    record.StoreToView(view);
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            if (record.Cells[col][row] != 0) {
                board.setColour(col, row, QColor(0x00, 0x00, 0xFF));
                board.setLocked(col, row, true);
            }

    form_.setStatusPanel(0, QStringLiteral("Pronto"));
    form_.PuzzleLocked = true;
    form_.setLockEnabled(false);
    // A new puzzle is no longer the file's: Gravar asks for a name.
    form_.UpdateCaption(QString());
}

void PuzzleCommands::Solve2Click() {
    // One step, taken back whole: the board before the solve, the solved one
    // after it, none of the solver's progress in between.
    const BoardHistory::Recording step(form_.history());
    // A game Resolver touched is not the player's to finish.
    const bool stopsCounting = form_.gameSession().solveUsed();
    form_.interaction().endHighlight();
    form_.resetStatusText();
    // Solve from the givens, the player's digits gone first, only when there
    // are givens: a puzzle typed after New or Clear is solved as it stands,
    // whatever was locked earlier in the run.
    bool givens = false;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            givens = givens || form_.board().locked(col, row);
    if (form_.PuzzleLocked && givens) {
        form_.Refazer1Click();
        form_.Bloquear1Click();
    }
    bool digits = false;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            digits = digits || form_.CellNumber(col, row) > 0;
    if (digits)
        SolvePuzzle();
    // Said once, when the game stops counting: its clock stands still from here.
    if (stopsCounting)
        form_.setStatusText(GameSession::helpedText());
}

void PuzzleCommands::SolvePuzzle() {
    FormBoard view(form_);
    if (malvor::SolvePuzzle(view, form_.SolveSucceeded) == SolveOutcome::Conflict)
        form_.interaction().markClashes();
}

void PuzzleCommands::Sugestao1Click() {
    form_.resetStatusText();
    // The last hint's marks are about the board it was asked on.
    form_.interaction().showHint({});
    HintBoard board;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row) {
            board.values[col][row] = form_.CellNumber(col, row);
            board.closed[col][row] = form_.board().locked(col, row);
        }
    const Hint hint = CheckedHint(board);
    // A digit placed or a mistake named: either helped the player.
    if (hint.outcome == HintOutcome::Found || hint.outcome == HintOutcome::Wrong)
        form_.gameSession().hintUsed();
    // The placement keeps the popup's form; a cell named on its own is named as the
    // board's cells are spoken, row first.
    const QString cell = QStringLiteral("C: %1 - L: %2").arg(hint.col + 1).arg(hint.row + 1);
    const QString place = QStringLiteral("Linha %1, Coluna %2").arg(hint.row + 1).arg(hint.col + 1);
    switch (hint.outcome) {
    case HintOutcome::Found: {
        // An open cell is unlocked, so the digit shows in the player's black.
        form_.interaction().enter(hint.col, hint.row, QString::number(hint.digit));
        // The keyboard goes on from the cell the hint filled, and the
        // highlighting with it.
        form_.interaction().pointAt(hint.col, hint.row);
        static const char* const reasons[] = {"único candidato", "único lugar na coluna",
                                              "único lugar na linha", "único lugar no quadrado"};
        form_.setStatusText(cell + QStringLiteral(" -> %1 (%2)")
                                       .arg(hint.digit)
                                       .arg(QString::fromUtf8(reasons[int(hint.rule)])));
        break;
    }
    case HintOutcome::Wrong:
        form_.setStatusText(place + QString::fromUtf8(" está errada"));
        form_.interaction().markCell(hint.col, hint.row);
        break;
    case HintOutcome::DeadEnd:
        if (hint.col >= 0) {
            form_.setStatusText(place + QString::fromUtf8(" não tem algarismos possíveis"));
            form_.interaction().markCell(hint.col, hint.row);
        } else {
            form_.setStatusText(QString::fromUtf8("O puzzle não tem solução."));
        }
        break;
    case HintOutcome::Clash:
        form_.setStatusText(QStringLiteral("O puzzle tem erros!"));
        form_.interaction().markClashes();
        break;
    case HintOutcome::NoSolution:
        form_.setStatusText(QString::fromUtf8("O puzzle não tem solução."));
        break;
    case HintOutcome::ManySolutions:
        form_.setStatusText(QString::fromUtf8("O puzzle tem mais do que uma solução."));
        break;
    case HintOutcome::Unchecked:
        form_.setStatusText(QString::fromUtf8("Não consigo verificar o puzzle."));
        break;
    case HintOutcome::NoSingle:
        candidateHint();
        break;
    case HintOutcome::Full:
        form_.setStatusText(QString::fromUtf8("O puzzle está completo."));
        break;
    }
}

void PuzzleCommands::candidateHint() {
    BoardModel& model = form_.board();
    CandidateBoard board;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            board.values[col][row] = form_.CellNumber(col, row);
    {
        // The cells without notes get them as Preencher notas gives them, a
        // step of its own: taking the hint's step back leaves them filled.
        const BoardHistory::Recording step(form_.history());
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row)
                if (board.values[col][row] == 0 && model.notes(col, row) == 0)
                    model.setNotes(col, row, FreeNotes(board, col, row));
    }
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            board.notes[col][row] = model.notes(col, row);

    const CandidateHint hint = FindCandidateHint(board);
    BoardInteraction::HintMarks marks;
    switch (hint.outcome) {
    case CandidateOutcome::MissingNote:
        form_.gameSession().hintUsed();
        form_.setStatusText(QStringLiteral("C: %1 - L: %2: falta a nota %3")
                                .arg(hint.col + 1)
                                .arg(hint.row + 1)
                                .arg(hint.digit));
        marks.missing.at(BoardModel::index(hint.col, hint.row)) = quint16(1u << hint.digit);
        form_.interaction().showHint(marks);
        return;
    case CandidateOutcome::NoStep:
        form_.setStatusText(QString::fromUtf8("Não resta nenhum passo simples."));
        return;
    case CandidateOutcome::Step:
        break;
    }
    form_.gameSession().hintUsed();
    const technique::Step& step = *hint.step;
    // The engine numbers cells row by row, as the board's model does.
    for (const int cell : step.cells)
        marks.pattern.at(cell) = true;
    {
        // The step's digits and removals, taken back whole with Anular.
        const BoardHistory::Recording recording(form_.history());
        for (const technique::CellDigit& place : step.placements) {
            marks.pattern.at(place.cell) = true;
            form_.interaction().enter(BoardModel::colOf(place.cell), BoardModel::rowOf(place.cell),
                                      QString::number(place.digit));
        }
        for (const technique::CellDigit& removal : step.removals) {
            const int col = BoardModel::colOf(removal.cell);
            const int row = BoardModel::rowOf(removal.cell);
            const quint16 bit = quint16(1u << removal.digit);
            if (!model.hasNote(col, row, removal.digit))
                continue;
            model.setNotes(col, row, model.notes(col, row) & ~bit);
            marks.removed.at(removal.cell) |= bit;
        }
    }
    if (!step.placements.empty()) {
        const int cell = step.placements.front().cell;
        form_.interaction().pointAt(BoardModel::colOf(cell), BoardModel::rowOf(cell));
    }
    form_.setStatusText(QString::fromStdString(technique::describe(step)));
    form_.interaction().showHint(marks);
}

void PuzzleCommands::AvaliarDificuldade1Click() {
    // The puzzle is its givens: the locked digits, or every digit when none is locked.
    bool anyLocked = false;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            anyLocked = anyLocked || (form_.board().locked(col, row) && form_.CellNumber(col, row));
    technique::Board puzzle{};
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            if (!anyLocked || form_.board().locked(col, row))
                puzzle[row * 9 + col] = static_cast<std::uint8_t>(form_.CellNumber(col, row));
    const technique::Explanation rating = technique::explain(puzzle);
    QString text;
    switch (rating.verdict) {
    case technique::Verdict::Solved:
        text = QString::fromUtf8("Técnica mais difícil: %1\nPontuação: %2 (%3 passos)")
                   .arg(QString::fromUtf8(technique::infoOf(rating.hardest).name.data(),
                                          qsizetype(technique::infoOf(rating.hardest).name.size())))
                   .arg(rating.score)
                   .arg(rating.steps.size());
        break;
    case technique::Verdict::NoSolution:
        text = QString::fromUtf8("O puzzle não tem solução.");
        break;
    case technique::Verdict::ManySolutions:
        text = QString::fromUtf8("O puzzle tem mais do que uma solução.");
        break;
    case technique::Verdict::Stuck:
        text = QString::fromUtf8("Não consigo avaliar o puzzle.");
        break;
    }
    dialogs().message(&form_, MessageKind::Information, QStringLiteral("Avaliar dificuldade"), text,
                      QMessageBox::Ok, QMessageBox::Ok);
}

void PuzzleCommands::VerificarSoluo1Click() {
    VerificarSol();
}

void PuzzleCommands::VerificarSol() {
    CheckValues values{};
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            values[col][row] = form_.CellNumber(col, row);
    form_.ReportLines.clear();
    for (const std::string& line : CheckSolution(values))
        form_.ReportLines << QString::fromStdString(line);
    if (fv_)
        dialogs().exec(fv_);
}

} // namespace malvor
