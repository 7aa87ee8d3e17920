#include "files/windows/PuzzleClipboard.h"

#include "engine/SetSolver.h"
#include "engine/SolutionCount.h"
#include "files/PuzzleFile.h"
#include "files/windows/ClipboardText.h"
#include "files/windows/FileCommands.h"
#include "ui/DialogSeam.h"
#include "ui/SuMain.h"

#include <QClipboard>
#include <QGuiApplication>

namespace malvor {

const QString PuzzleClipboard::EmptyText =
    QString::fromUtf8("A área de transferência não tem nenhum puzzle para colar.");
const QString PuzzleClipboard::NoAnswerText =
    QString::fromUtf8("O programa que tem a área de transferência não respondeu; nada foi colado.");
const QString PuzzleClipboard::ClashText =
    QString::fromUtf8("O puzzle colado não respeita as regras: há um algarismo repetido numa "
                      "linha, numa coluna ou num quadrado.");

const QString PuzzleClipboard::NoSolutionText =
    QString::fromUtf8("O puzzle colado não tem solução.");
const QString PuzzleClipboard::UncheckedText =
    QString::fromUtf8("Não consigo verificar se o puzzle colado tem solução.");
const QString PuzzleClipboard::ManySolutionsText =
    QString::fromUtf8("O puzzle colado tem mais do que uma solução.");

namespace {

// Far more steps than any board needs (a few thousand); a bound all the same,
// so no text keeps the window waiting.
constexpr long CountingBudget = 1000000;

// The one wait for the program that holds the clipboard.
constexpr std::chrono::milliseconds PasteWait{2000};

// The character at a byte's place in the UTF-8 text, whole even when it takes several bytes.
QString characterAt(const QByteArray& bytes, std::size_t place) {
    const QString rest = QString::fromUtf8(bytes.mid(qsizetype(place) - 1, 4));
    if (rest.isEmpty())
        return {};
    return rest.left(rest.at(0).isHighSurrogate() ? 2 : 1);
}

// A space of any kind, a control or format character, a mark with nothing
// to sit on: between quotes it would show as nothing, or break the line.
bool cannotBeSeen(const QString& ch) {
    const char32_t code = ch.toUcs4().value(0);
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return QChar::isSpace(code) || !QChar::isPrint(code);
    }
}

// "U+00A0", as character tables name it.
QString codeOf(const QString& ch) {
    const uint code = uint(ch.toUcs4().value(0));
    return QStringLiteral("U+") + QString::number(code, 16).toUpper().rightJustified(4, u'0');
}

} // namespace

PuzzleClipboard::PuzzleClipboard(TForm1& form) : QObject(&form), form_(form) {
    connect(form.CopiarPuzzle1, &QAction::triggered, this, &PuzzleClipboard::CopiarPuzzle1Click);
    connect(form.ColarPuzzle1, &QAction::triggered, this, &PuzzleClipboard::ColarPuzzle1Click);
}

QString PuzzleClipboard::RefusalText(const PuzzleLine::Problem& problem, const QString& text) {
    using Kind = PuzzleLine::Problem::Kind;
    const QString start = QString::fromUtf8("O texto colado não é um puzzle: ");
    switch (problem.kind) {
    case Kind::TooLong:
        return start + QString::fromUtf8("é demasiado longo.");
    case Kind::Character: {
        const QString ch = characterAt(text.toUtf8(), problem.place);
        if (ch.isEmpty())
            return start + QString::fromUtf8("tem caracteres que não são algarismos.");
        if (cannotBeSeen(ch))
            return start +
                   QString::fromUtf8("tem o carácter %1, que não é um algarismo.").arg(codeOf(ch));
        return start + QString::fromUtf8("tem o carácter \"%1\", que não é um algarismo.").arg(ch);
    }
    case Kind::CellCount:
        if (problem.found == 0)
            return EmptyText;
        return start + QString::fromUtf8("tem %1 casas em vez de 81.").arg(problem.found);
    case Kind::None:
        break;
    }
    return start;
}

void PuzzleClipboard::CopiarPuzzle1Click() {
    form_.resetStatusText();
    PuzzleLine::Digits digits{};
    for (int i = 0; i < PuzzleLine::Cells; ++i)
        digits[i] = static_cast<std::uint8_t>(form_.CellNumber(i % 9, i / 9));
    QGuiApplication::clipboard()->setText(QString::fromLatin1(PuzzleLine::write(digits)));
    // Nothing on the board shows a copy: the status bar says it, and is spoken.
    form_.setStatusText(QStringLiteral("Puzzle copiado."));
}

void PuzzleClipboard::ColarPuzzle1Click() {
    form_.resetStatusText();
    const ClipboardText read = readClipboardText(PasteWait, qsizetype(PuzzleLine::LongestText));
    if (read.outcome == ClipboardText::Outcome::NoAnswer) {
        showMessage(&form_, NoAnswerText);
        return;
    }
    const QString text = read.text;
    PuzzleLine::Problem problem;
    std::optional<PuzzleLine::Digits> digits;
    // A huge text is refused by its length, before it is converted.
    if (read.outcome == ClipboardText::Outcome::TooLong)
        problem = {PuzzleLine::Problem::Kind::TooLong, std::size_t(text.size())};
    else
        digits = PuzzleLine::readGrid(text.toUtf8().toStdString(), &problem);
    if (!digits) {
        showMessage(&form_, RefusalText(problem, text));
        return;
    }
    TSetSolver::Board flat{};
    PuzzleCells cells;
    for (int i = 0; i < PuzzleLine::Cells; ++i) {
        const int col = i % 9;
        const int row = i / 9;
        const int d = (*digits)[i];
        flat[col * 9 + row] = static_cast<std::uint8_t>(d);
        cells.at(col, row) = {d, d > 0};
    }
    if (TSetSolver::HasConflict(flat)) {
        showMessage(&form_, ClashText);
        return;
    }
    // A game that can never be finished is no puzzle; one with several
    // solutions is played, but the player is told.
    const int solutions = CountSolutionsUpTo(*digits, 2, CountingBudget);
    if (solutions <= 0) {
        showMessage(&form_, solutions == 0 ? NoSolutionText : UncheckedText);
        return;
    }
    OpenAsStep(form_, cells);
    // A grid already whole has been told so by the watch of the game's finish.
    if (!form_.gameSession().finished())
        form_.setStatusText(solutions > 1 ? ManySolutionsText : QStringLiteral("Puzzle colado."));
}

} // namespace malvor
