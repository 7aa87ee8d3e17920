#pragma once

#include "files/PuzzleFile.h"

#include <QString>

namespace malvor {

class BoardModel;
class TForm1;

// The board as a puzzle file holds it: each cell's number and locked flag.
PuzzleCells boardCells(const BoardModel& board);

// Every cell empty, unlocked and black, without notes.
void clearBoard(BoardModel& board);

// Puts the cells on a cleared board: digits 1..9 as text, givens locked and blue.
void placeCells(BoardModel& board, const PuzzleCells& cells);

// A new puzzle on the main window's board, as a file brings it: Lock
// enabled, the board cleared, then the cells placed.
void placePuzzle(TForm1& form, const PuzzleCells& cells);

// Writes the main window's board to the file; the board, the current file and
// the caption stay as they are. Throws std::runtime_error when it cannot write.
void WritePuzzleFile(TForm1& form, const QString& fileName);

// Enables Lock and clears the board before anything else, then loads the
// file. Inside a step of the history it is taken back whole; outside one the
// history forgets what it held.
// A file that is not a puzzle file is named invalid to the player and leaves
// the board empty (returns false). Throws std::runtime_error with the system's
// text when the file cannot be opened or read. The caption is the caller's.
bool ReadPuzzleFile(TForm1& form, const QString& fileName);

// Parks the player's board in a new, uniquely named file in the system's
// temporary folder while a command plays other puzzles on it; returns its name.
QString parkBoard(TForm1& form);

// Reads a parked board back (as ReadPuzzleFile, Lock enabled) and deletes the
// file. When reading fails the file is kept and the error names it.
void restoreParkedBoard(TForm1& form, const QString& parkedFile);

} // namespace malvor
