#pragma once

#include <QObject>
#include <QString>

namespace malvor {

class TForm1;

// The end of a game: once the board is complete and is the one solution of
// its givens, the clock stops, and when the player got there without
// Resolver a box says so with the time and the hints used, offering a new
// game at the same level.
class FinishWatch : public QObject {
    Q_OBJECT
public:
    explicit FinishWatch(TForm1& form, QObject* parent = nullptr);

    // "Parabéns! Resolveu o puzzle em 4:12 com 2 sugestões."
    static QString finishText(qint64 seconds, int hints);
    // "Novo melhor tempo no nível Médio!"
    static QString newBestText(int level);

private:
    void check();
    void showBox(const QString& text);

    TForm1& form_;
};

} // namespace malvor
