#pragma once

#include <QApplication>
#include <exception>

namespace malvor {

// The one place where an error that escapes a command handler is caught:
// it is shown in a critical box with its own text, and the program goes on
// with whatever state the handler reached. Nothing unwinds through Qt.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an error that escaped a handler; also used where Qt calls us outside notify().
void reportEscapedError(const QString& text);

// The text shown for an escaped error: a file error in the player's words
// (FileErrorText.h), a settings store's error with the file and the cause in
// them on the line after its own text, any other with its own text.
QString escapedErrorText(const std::exception& error);

} // namespace malvor
