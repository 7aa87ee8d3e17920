#include "engine/windows/ReportWindow.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace malvor {

TFV::TFV(const QStringList& lines, QWidget* parent) : QDialog(parent), lines_(lines) {
    setObjectName(QStringLiteral("FV"));
    setWindowTitle(QString::fromUtf8("Verificação"));
    resize(350, 410);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    Memo1->setFont(font);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    Memo1->setPalette(palette);

    fsBitBtn1 = new QPushButton(QStringLiteral("FECHAR"), this);
    fsBitBtn1->setObjectName(QStringLiteral("fsBitBtn1"));
    connect(fsBitBtn1, &QPushButton::clicked, this, &TFV::fsBitBtn1Click);

    // The memo follows every edge, the button the left, right and bottom ones.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(fsBitBtn1);
}

void TFV::FormActivate() {
    Memo1->clear();
    QStringList text{QString::fromUtf8("Verificação de:"),
                     QStringLiteral("LINHAS/COLUNAS/QUADRADOS"), QString()};
    text += lines_;
    Memo1->setPlainText(text.join(QLatin1Char('\n')));
}

void TFV::fsBitBtn1Click() {
    accept();
}

void TFV::showEvent(QShowEvent* event) {
    // Centred on the desktop, not on the main window.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormActivate();
    QDialog::showEvent(event);
}

void TFV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

} // namespace malvor
