#pragma once

#include "print/PagePainter.h"

#include <QString>
#include <vector>

namespace malvor {

// The puzzles of a print job as they were printed, each with its caption, for
// the pages of their solutions that follow the puzzle pages.
class AnswerKey {
public:
    struct Answer {
        // The puzzle's one solution; the puzzle as printed when it has none
        // or several (a current puzzle typed by hand may).
        PuzzleDigits digits{};
        QString caption;
        bool solved = false;
    };

    void Add(const PuzzleDigits& puzzle, const QString& caption);
    int Count() const { return int(puzzles_.size()); }
    // The answer to the k-th puzzle added, solved when asked.
    Answer At(int k) const;

    // The puzzle's caption above its solution: "4.18 (médio) - solução", or
    // "Solução" for a puzzle printed without a caption.
    static QString SolutionCaption(const QString& caption, bool solved);
    // "Soluções - página 1 / 2" and the page text's five blanks.
    static QString SolutionPageText(int page, int pages);

private:
    struct Printed {
        PuzzleDigits digits;
        QString caption;
    };
    std::vector<Printed> puzzles_;
};

} // namespace malvor
