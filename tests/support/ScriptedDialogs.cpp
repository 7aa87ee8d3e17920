/*
 * Stands in for the program's message boxes, choice boxes, file dialogs, windows and link opening
 * during a test. The constructor hands this object to setDialogs and the destructor hands over
 * nullptr, so only one should live at a time. Each request is first recorded in its own list
 * (messages, choiceBoxes, fileDialogs, shownWindows, openedUrls). It is then answered from a queue
 * the test filled beforehand, front first. When that queue is empty, a neutral answer is given:
 * the default button, an empty file name, or Rejected.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>

namespace malvor::test {

ScriptedDialogs::ScriptedDialogs() {
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    setDialogs(nullptr);
}

QStringList ScriptedDialogs::messageTexts() const {
    QStringList texts;
    for (const auto& m : messages)
        texts << m.text;
    return texts;
}

QStringList ScriptedDialogs::criticalTexts() const {
    QStringList texts;
    for (const auto& m : messages)
        if (m.kind == MessageKind::Critical)
            texts << m.text;
    return texts;
}

// Nothing is shown. For example, a Yes/No box whose default is No returns No when answers is
// empty; otherwise it returns the next queued answer, which may not be one of the box's buttons.
QMessageBox::StandardButton ScriptedDialogs::message(QWidget*, MessageKind kind,
                                                     const QString& title, const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton) {
    messages.push_back({kind, title, text, buttons, defaultButton});
    if (answers.empty())
        return defaultButton;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

// Returns an index into buttons. The last argument is ignored.
int ScriptedDialogs::choose(QWidget*, MessageKind, const QString&, const QString& text,
                            const QStringList& buttons, int defaultButton, int) {
    choiceBoxes.push_back({text, buttons});
    if (choices.empty())
        return defaultButton;
    const int answer = choices.front();
    choices.pop_front();
    return answer;
}

// Shared by open and save, with `save` telling them apart in the record. An empty name stands for
// the player cancelling.
QString ScriptedDialogs::nextFile(bool save, const QString& caption, const QString& startPath,
                                  const QString& filter, const QString& defaultSuffix) {
    fileDialogs.push_back({save, caption, startPath, filter, defaultSuffix});
    if (fileNames.empty())
        return {};
    QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

QString ScriptedDialogs::openFileName(QWidget*, const QString& caption, const QString& startPath,
                                      const QString& filter, const QString& defaultSuffix) {
    return nextFile(false, caption, startPath, filter, defaultSuffix);
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& caption, const QString& startPath,
                                      const QString& filter, const QString& defaultSuffix) {
    return nextFile(true, caption, startPath, filter, defaultSuffix);
}

// The dialog is recorded even when no handler is queued; in that case it is never shown and counts
// as cancelled.
int ScriptedDialogs::exec(QDialog* dialog) {
    shownWindows.push_back(dialog);
    if (windows.empty())
        return QDialog::Rejected;
    auto handler = std::move(windows.front());
    windows.pop_front();
    // Shown and laid out as the real loop shows it, so that a click lands where the player's would;
    // once it is closed, the window that had the keys has them again, as the window system gives
    // them back after a modal window (its activation is seen through first).
    QWidget* const active = QApplication::activeWindow();
    dialog->show();
    const int result = handler(dialog);
    dialog->hide();
    QCoreApplication::processEvents();
    // The earlier window gets activation back only if it still shows and the dialog's closing did
    // not already return it.
    if (active && active != dialog && active->isVisible() && QApplication::activeWindow() != active)
        QApplication::setActiveWindow(active);
    return result;
}

bool ScriptedDialogs::openUrl(const QUrl& url) {
    openedUrls.push_back(url);
    return true;
}

// Queued rather than called, so the action fires from the event loop as a menu pick does.
// processEvents then delivers it, so the command has run by the time this returns.
void runCommand(QAction* action) {
    QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

} // namespace malvor::test
