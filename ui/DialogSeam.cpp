/*
 * Implements the dialog seam: a desktop version that shows real Qt boxes and file dialogs, a slot
 * for a replacement seam, and shorthands that send the program's boxes through whichever seam is
 * in force. dialogs() returns the installed seam when one is set, otherwise a single desktop
 * instance made on first use; setDialogs swaps it without taking ownership. choose is shared by
 * any seam that does not override it, and maps the clicked button back to its index. The
 * shorthands all use applicationTitle as the caption and differ only in the kind, buttons and
 * default they pass.
 */
#include "DialogSeam.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <vector>

namespace malvor {

namespace {

// Error and Critical get the same icon, so they look alike to the player.
QMessageBox::Icon iconFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Plain:
        return QMessageBox::NoIcon;
    case MessageKind::Error:
    case MessageKind::Critical:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    // Reached only when kind holds a value that no case names.
    return QMessageBox::NoIcon;
}

// Open mode accepts only an existing file, save mode any name; an empty text means the dialog was
// cancelled or nothing was selected.
QString runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption,
                      const QString& startPath, const QString& filter,
                      const QString& defaultSuffix) {
    QFileDialog dialog(parent, caption, startPath, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // The program asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A start path that names a file is also selected, so that name is already filled in.
    if (!startPath.isEmpty())
        dialog.selectFile(startPath);
    // The list is checked for emptiness so constFirst never runs on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Example: buttons {"Guardar", "Descartar", "Cancelar"}, default 0, escape 2: Escape or the close
// box makes "Cancelar" the clicked button, so 2 is returned. A click that matches no made button
// returns escapeButton as it was given, even when that index is out of range.
int DialogSeam::choose(QWidget* parent, MessageKind kind, const QString& title, const QString& text,
                       const QStringList& buttons, int defaultButton, int escapeButton) {
    QMessageBox box(iconFor(kind), title, text, QMessageBox::NoButton, parent);
    std::vector<QAbstractButton*> made;
    for (const QString& caption : buttons)
        made.push_back(box.addButton(caption, made.size() == std::size_t(escapeButton)
                                                  ? QMessageBox::RejectRole
                                                  : QMessageBox::AcceptRole));
    // An index outside the buttons, such as -1, leaves Qt's own default in place.
    if (defaultButton >= 0 && defaultButton < int(made.size()))
        box.setDefaultButton(static_cast<QPushButton*>(made[std::size_t(defaultButton)]));
    if (escapeButton >= 0 && escapeButton < int(made.size()))
        box.setEscapeButton(made[std::size_t(escapeButton)]);
    box.exec();
    const auto chosen = std::find(made.begin(), made.end(), box.clickedButton());
    return chosen == made.end() ? escapeButton : int(chosen - made.begin());
}

namespace {

class DesktopDialogs final : public DialogSeam {
public:
    QMessageBox::StandardButton message(QWidget* parent, MessageKind kind, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override {
        QMessageBox box(iconFor(kind), title, text, buttons, parent);
        box.setDefaultButton(defaultButton);
        // With standard buttons, exec returns the value of the button that was clicked.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    QString openFileName(QWidget* parent, const QString& caption, const QString& startPath,
                         const QString& filter, const QString& defaultSuffix) override {
        return runFileDialog(parent, QFileDialog::AcceptOpen, caption, startPath, filter,
                             defaultSuffix);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                         const QString& filter, const QString& defaultSuffix) override {
        return runFileDialog(parent, QFileDialog::AcceptSave, caption, startPath, filter,
                             defaultSuffix);
    }

    int exec(QDialog* dialog) override { return dialog->exec(); }

    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

// A function-local static, so it is built on the first call that needs it.
DesktopDialogs& desktopDialogs() {
    static DesktopDialogs real;
    return real;
}

// Not owned; null means the desktop seam is in force.
DialogSeam* installed = nullptr;

} // namespace

DialogSeam& dialogs() {
    return installed ? *installed : desktopDialogs();
}

void setDialogs(DialogSeam* seam) {
    installed = seam;
}

QString applicationTitle() {
    return QStringLiteral("Malvor |SU|DO|KU|");
}

void showMessage(QWidget* parent, const QString& text) {
    dialogs().message(parent, MessageKind::Plain, applicationTitle(), text, QMessageBox::Ok,
                      QMessageBox::Ok);
}

void showError(QWidget* parent, const QString& text) {
    dialogs().message(parent, MessageKind::Error, applicationTitle(), text, QMessageBox::Ok,
                      QMessageBox::Ok);
}

bool askYesNo(QWidget* parent, const QString& text, QMessageBox::StandardButton defaultButton) {
    // Only Yes counts as a yes; No or any other result gives false.
    return dialogs().message(parent, MessageKind::Confirmation, applicationTitle(), text,
                             QMessageBox::Yes | QMessageBox::No, defaultButton) == QMessageBox::Yes;
}

bool askOkCancel(QWidget* parent, const QString& text) {
    // Any result other than Ok, including closing the box, gives false.
    return dialogs().message(parent, MessageKind::Information, applicationTitle(), text,
                             QMessageBox::Ok | QMessageBox::Cancel,
                             QMessageBox::Ok) == QMessageBox::Ok;
}

} // namespace malvor
