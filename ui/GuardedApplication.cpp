#include "GuardedApplication.h"

#include "DialogSeam.h"

#include <exception>

namespace malvor {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportEscapedError(QString::fromUtf8(error.what()));
    } catch (...) {
        reportEscapedError(QStringLiteral("Erro desconhecido"));
    }
    return false;
}

void reportEscapedError(const QString& text) {
    dialogs().message(QApplication::activeWindow(), MessageKind::Critical, applicationTitle(), text,
                      QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace malvor
