#include "workbook/windows/FilenameEdit.h"

#include "ui/DialogSeam.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

namespace malvor {

TFilenameEdit::TFilenameEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    Browse = new QAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("Procurar"),
                         this);
    Browse->setObjectName(QStringLiteral("Browse"));
    addAction(Browse, QLineEdit::TrailingPosition);
    connect(Browse, &QAction::triggered, this, &TFilenameEdit::DoClick);
}

void TFilenameEdit::DoClick() {
    const QString chosen =
        dialogs().saveFileName(window(), DialogTitle, FileName(), Filter, DefaultExt);
    if (!chosen.isEmpty())
        SetFileName(chosen);
}

void TFilenameEdit::keyPressEvent(QKeyEvent* event) {
    const bool altDown =
        event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) != 0;
    if ((event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) ||
        (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) || altDown) {
        DoClick();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace malvor
