#include "files/windows/PuzzleClipboard.h"

#include "engine/SetSolver.h"
#include "files/PuzzleFile.h"
#include "files/windows/FileCommands.h"
#include "ui/DialogSeam.h"
#include "ui/SuMain.h"

#include <QClipboard>
#include <QGuiApplication>

namespace malvor {

const QString PuzzleClipboard::EmptyText =
    QString::fromUtf8("A área de transferência não tem nenhum puzzle para colar.");
const QString PuzzleClipboard::ClashText =
    QString::fromUtf8("O puzzle colado não respeita as regras: há um algarismo repetido numa "
                      "linha, numa coluna ou num quadrado.");

namespace {

// The character at a byte's place in the UTF-8 text, whole even when it takes several bytes.
QString characterAt(const QByteArray& bytes, std::size_t place) {
    const QString rest = QString::fromUtf8(bytes.mid(qsizetype(place) - 1, 4));
    if (rest.isEmpty())
        return {};
    return rest.left(rest.at(0).isHighSurrogate() ? 2 : 1);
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
        // A control character would show as nothing, or break the line.
        if (ch.isEmpty() || !ch.at(0).isPrint())
            return start + QString::fromUtf8("tem caracteres que não são algarismos.");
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
    const QString text = QGuiApplication::clipboard()->text();
    PuzzleLine::Problem problem;
    std::optional<PuzzleLine::Digits> digits;
    // A huge text is refused by its length, before it is converted.
    if (text.size() > qsizetype(PuzzleLine::LongestText))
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
    OpenAsStep(form_, cells);
    form_.setStatusText(QStringLiteral("Puzzle colado."));
}

} // namespace malvor
