#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QUrl;
class QWidget;

namespace malvor {

// What kind of box a message is; it decides the icon, never the text.
enum class MessageKind { Plain, Error, Information, Confirmation, Critical };

// Every message box, file dialog, modal window and desktop hand-off goes
// through here, so tests can answer them without a person.
class DialogSeam {
public:
    virtual ~DialogSeam() = default;

    virtual QMessageBox::StandardButton message(QWidget* parent, MessageKind kind,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;

    // Both return an empty text when the player cancels. defaultSuffix is
    // appended by the dialog to a name typed without extension.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                 const QString& filter, const QString& defaultSuffix) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                 const QString& filter, const QString& defaultSuffix) = 0;

    // Shows one of our modal windows (or a print dialog) and returns its result code.
    virtual int exec(QDialog* dialog) = 0;

    // Hands an address to the desktop (the system's browser for a web link).
    virtual bool openUrl(const QUrl& url) = 0;

    // A box with buttons of its own, left to right; returns the index of the
    // one chosen. Escape or the close box choose escapeButton.
    virtual int choose(QWidget* parent, MessageKind kind, const QString& title, const QString& text,
                       const QStringList& buttons, int defaultButton, int escapeButton);
};

// The seam in force; the real one unless a test installed another.
DialogSeam& dialogs();

// Installs a seam (not owned); nullptr puts the real one back.
void setDialogs(DialogSeam* seam);

// The application title, used as the caption of plain message boxes.
QString applicationTitle();

// Shorthands for the boxes the program shows.
void showMessage(QWidget* parent, const QString& text);
void showError(QWidget* parent, const QString& text);
// A question whose "Sim" loses something the player made: "Não" is the default.
bool askYesNo(QWidget* parent, const QString& text,
              QMessageBox::StandardButton defaultButton = QMessageBox::Yes);
bool askOkCancel(QWidget* parent, const QString& text);

} // namespace malvor
