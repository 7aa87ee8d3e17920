#pragma once

#include <QObject>

namespace malvor {

class TForm1;
class TFormConfig;
class TFV;

// The Generate, Solve, Hint and Verify commands of the main window. Printing
// and the export drive Build1Click and Solve2Click too.
class PuzzleCommands : public QObject {
    Q_OBJECT
public:
    // config: the difficulty window whose selected level Generate uses;
    // fv: the report window Verify shows.
    PuzzleCommands(TForm1& form, TFormConfig* config, TFV* fv, QObject* parent = nullptr);

    void Build1Click();
    void Solve2Click();
    void SolvePuzzle();
    void Sugestao1Click();
    void VerificarSoluo1Click();
    void VerificarSol();
    void AvaliarDificuldade1Click();

private:
    // Past the single rules: the next technique's step on the player's notes.
    void candidateHint();

    TForm1& form_;
    TFormConfig* config_;
    TFV* fv_;
};

} // namespace malvor
