/*
 * Wraps Qt's event dispatch so that an exception thrown by any handler is caught in notify(),
 * turned into text by escapedErrorText() and shown by reportEscapedError() in a critical box over
 * the active window. After that box, the event counts as not handled and the program goes on.
 */
#include "GuardedApplication.h"

#include "DialogSeam.h"
#include "EasyReg.h"
#include "FileErrorText.h"
#include "files/FileError.h"

#include <exception>

namespace malvor {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportEscapedError(escapedErrorText(error));
    } catch (...) {
        reportEscapedError(QStringLiteral("Erro desconhecido"));
    }
    // Reached only after a caught exception: the event is reported to Qt as not handled.
    return false;
}

QString escapedErrorText(const std::exception& error) {
    if (const auto* fileError = dynamic_cast<const FileError*>(&error))
        return fileErrorText(*fileError);
    // The store's own words, then which file and why.
    if (const auto* store = dynamic_cast<const TEasyRegException*>(&error); store && store->cause())
        return QString::fromUtf8(error.what()) + u'\n' + fileErrorText(*store->cause());
    return QString::fromUtf8(error.what());
}

void reportEscapedError(const QString& text) {
    dialogs().message(QApplication::activeWindow(), MessageKind::Critical, applicationTitle(), text,
                      QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace malvor
