#include "workbook/windows/FilenameEdit.h"

#include "ui/DialogSeam.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

namespace malvor {

TFilenameEdit::TFilenameEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    // The window's shade, not an editable field's white: nothing here takes typing.
    QPalette shade = palette();
    shade.setColor(QPalette::Base, shade.color(QPalette::Window));
    setPalette(shade);
    setAccessibleDescription(QString::fromUtf8("Escolha o ficheiro com o botão Procurar ao lado, "
                                               "ou com Espaço, F4 ou Alt+Seta para baixo."));
    Browse = new QAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("Procurar"),
                         this);
    Browse->setObjectName(QStringLiteral("Browse"));
    connect(Browse, &QAction::triggered, this, &TFilenameEdit::DoClick);
    // Made right after the edit, so that Tab goes from one to the other; with
    // no window to stand in, it stays the edit's own.
    BrowseButton = new QToolButton(parent ? parent : this);
    BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    BrowseButton->setDefaultAction(Browse);
    BrowseButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    BrowseButton->setFocusPolicy(Qt::StrongFocus);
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
