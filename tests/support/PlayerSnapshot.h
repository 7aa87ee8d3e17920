#pragma once

// Everything of the player's on the main window that a command playing other
// puzzles on the board (a print job, an export) must leave as it found it.

#include "app/Program.h"
#include "ui/BoardHistory.h"
#include "ui/SuConfig.h"
#include "ui/SuMain.h"

#include <QColor>
#include <QStringList>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace malvor::test {

struct PlayerSnapshot {
    std::array<int, 81> numbers{};
    std::array<bool, 81> locked{};
    std::array<QRgb, 81> colours{}; // a cell never coloured shows black
    std::array<quint16, 81> notes{};
    QString caption;
    QString currentFile;
    bool puzzleLocked = false;
    bool lockEnabled = false;
    int selectedLevel = -1; // in the difficulty window
    int difficultyLevel = -1;
    bool undoEnabled = false;
    bool redoEnabled = false;
    // The boards met taking back every step, then repeating every one.
    std::vector<std::string> history;
    QStringList statusPanels;
    QString statusText;

    static PlayerSnapshot of(Program& program) {
        TForm1& form = program.form1();
        PlayerSnapshot s;
        for (int i = 0; i < 81; ++i) {
            s.numbers[size_t(i)] = form.CellNumber(i % 9, i / 9);
            s.locked[size_t(i)] = form.board().locked(i % 9, i / 9);
            const QColor c = form.board().colour(i % 9, i / 9);
            s.colours[size_t(i)] = c.isValid() ? c.rgb() : QColor(Qt::black).rgb();
            s.notes[size_t(i)] = form.board().notes(i % 9, i / 9);
        }
        s.caption = form.windowTitle();
        s.currentFile = form.CurrentFile;
        s.puzzleLocked = form.PuzzleLocked;
        s.lockEnabled = form.lockEnabled();
        s.selectedLevel = program.formConfig()->itemIndex();
        s.difficultyLevel = form.DifficultyLevel;
        s.undoEnabled = form.Anular1->isEnabled();
        s.redoEnabled = form.Repetir1->isEnabled();
        s.history = historyOf(form);
        for (int i = 0; i < 3; ++i)
            s.statusPanels << form.statusPanel(i);
        s.statusText = form.StatusText;
        return s;
    }

    bool operator==(const PlayerSnapshot&) const = default;

    // Takes back every step and repeats every one, noting the board after
    // each, then goes back to where the history stood.
    static std::vector<std::string> historyOf(TForm1& form) {
        BoardHistory& history = form.history();
        std::vector<std::string> boards;
        int undone = 0;
        while (history.undo()) {
            ++undone;
            boards.push_back(lineOf(form));
        }
        int redone = 0;
        while (history.redo()) {
            ++redone;
            boards.push_back(lineOf(form));
        }
        for (int i = 0; i < redone - undone; ++i)
            history.undo();
        return boards;
    }

    // The player's notes, 2 and 9, in the last open empty cell, away from the
    // digits a test places first: a puzzle file does not hold them, so a
    // command that parks the board keeps them aside.
    static bool pencilNotes(TForm1& form) {
        for (int i = 80; i >= 0; --i)
            if (form.interaction().toggleNote(i % 9, i / 9, 2))
                return form.interaction().toggleNote(i % 9, i / 9, 9);
        return false;
    }

    static std::string lineOf(const TForm1& form) {
        std::string line(81, '.');
        for (int i = 0; i < 81; ++i)
            if (const int n = form.CellNumber(i % 9, i / 9); n > 0)
                line[size_t(i)] = char('0' + n);
        return line;
    }

    // Shown by gtest when two snapshots differ.
    friend void PrintTo(const PlayerSnapshot& s, std::ostream* out) {
        std::string board(81, '.');
        for (int i = 0; i < 81; ++i)
            if (s.numbers[size_t(i)] > 0)
                board[size_t(i)] =
                    char((s.locked[size_t(i)] ? 'a' - 1 : '0') + s.numbers[size_t(i)]);
        int notes = 0;
        for (const quint16 n : s.notes)
            notes += n != 0;
        *out << "board " << board << " (letters locked), " << notes
             << " cells with notes, caption \"" << s.caption.toStdString() << "\", file \""
             << s.currentFile.toStdString() << "\", locked " << s.puzzleLocked << ", Lock "
             << s.lockEnabled << ", levels " << s.selectedLevel << "/" << s.difficultyLevel
             << ", undo/redo " << s.undoEnabled << s.redoEnabled << ", " << s.history.size()
             << " steps, panels \"" << s.statusPanels.join(QStringLiteral("\" \"")).toStdString()
             << "\", text \"" << s.statusText.toStdString() << "\"";
    }
};

} // namespace malvor::test
