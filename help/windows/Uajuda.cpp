/*
 * Builds the resizable help window: an editable rich-text view of the help document above a close
 * button. The text is loaded once, when the window is made, and stays as long as the window
 * exists. Each showing centres the window over its parent.
 */
#include "help/windows/Uajuda.h"

#include "help/HelpDocument.h"
#include "ui/WindowPlacement.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace malvor {

TFAjuda::TFAjuda(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FAjuda"));
    setWindowTitle(QStringLiteral("Malvor |SU|DO|KU| Ajuda"));
    resize(648, 491);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFrameShape(QFrame::StyledPanel);
    RichEdit1->setFrameShadow(QFrame::Sunken);
    // The vertical scroll bar is always shown, so the text width does not change when the text
    // grows longer than the view.
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setAcceptRichText(true);
    // Tab leaves the text for the button, as in every other window.
    RichEdit1->setTabChangesFocus(true);
    QPalette palette = RichEdit1->palette();
    // The light green background is set through the palette, and auto-fill makes sure it is
    // painted.
    palette.setColor(QPalette::Base, QColor(0xC0, 0xDC, 0xC0));
    RichEdit1->setPalette(palette);
    RichEdit1->setAutoFillBackground(true);

    fsBitBtn1 = new QPushButton(QStringLiteral("Fechar"), this);
    fsBitBtn1->setObjectName(QStringLiteral("fsBitBtn1"));
    fsBitBtn1->setFixedHeight(25);
    // With autoDefault off, Enter never closes the window through this button; a click or Space
    // still does.
    fsBitBtn1->setAutoDefault(false);
    connect(fsBitBtn1, &QPushButton::clicked, this, &TFAjuda::fsBitBtn1Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(RichEdit1, 1);
    layout->addWidget(fsBitBtn1);

    FormCreate();
}

void TFAjuda::FormCreate() {
    // Loaded once: what the player types stays until the program ends.
    QTextDocument* document = RichEdit1->document();
    // Undo is off while loading, so the loaded help is not a step the player can undo. Undo is
    // turned back on for the player's own edits.
    document->setUndoRedoEnabled(false);
    loadHelpDocument(*document);
    document->setUndoRedoEnabled(true);
    // The document starts as unmodified, even though loading changed it.
    document->setModified(false);
    // Puts the cursor at the top of the text instead of where loading left it.
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TFAjuda::fsBitBtn1Click() {
    close();
}

void TFAjuda::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOver(this, parentWidget());
}

} // namespace malvor
