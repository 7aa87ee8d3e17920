#pragma once

#include "ui/DialogSeam.h"

#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>

class QAction;

namespace malvor::test {

// Answers boxes and dialogs from queues the test fills, and records what was
// shown. Installed for its lifetime. An unexpected file dialog gets "cancel",
// an unexpected box its default button, an unexpected modal window is rejected.
class ScriptedDialogs : public DialogSeam {
public:
    struct Message {
        MessageKind kind;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    std::deque<QMessageBox::StandardButton> answers; // next box answers
    std::deque<QString> fileNames;                   // next file dialogs' choices ("" = cancel)
    // Called with the modal window instead of running its loop; returns its result code.
    std::deque<std::function<int(QDialog*)>> windows;

    std::vector<Message> messages;
    struct FileDialog {
        bool save;
        QString caption, startPath, filter, defaultSuffix;
    };
    std::vector<FileDialog> fileDialogs;
    std::vector<QDialog*> shownWindows;
    std::vector<QUrl> openedUrls;
    // Boxes with buttons of their own: answered by index from choices, else
    // by their default button.
    std::deque<int> choices;
    struct Choice {
        QString text;
        QStringList buttons;
    };
    std::vector<Choice> choiceBoxes;

    QStringList messageTexts() const;
    // The texts of the critical boxes: errors that escaped a command.
    QStringList criticalTexts() const;

    QMessageBox::StandardButton message(QWidget* parent, MessageKind kind, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& startPath,
                         const QString& filter, const QString& defaultSuffix) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                         const QString& filter, const QString& defaultSuffix) override;
    int exec(QDialog* dialog) override;
    bool openUrl(const QUrl& url) override;
    int choose(QWidget* parent, MessageKind kind, const QString& title, const QString& text,
               const QStringList& buttons, int defaultButton, int escapeButton) override;

private:
    QString nextFile(bool save, const QString& caption, const QString& startPath,
                     const QString& filter, const QString& defaultSuffix);
};

// Runs a command as the event loop does, so that an error it throws reaches
// the application's one error report (a critical box through the seam).
void runCommand(QAction* action);

} // namespace malvor::test
