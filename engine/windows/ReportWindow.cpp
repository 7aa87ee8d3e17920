#include "engine/windows/ReportWindow.h"

#include <QAccessible>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

namespace malvor {

namespace {
// The header's lines come before the report's.
constexpr int HeaderLines = 3;
} // namespace

TFV::TFV(const QStringList& lines, QWidget* parent) : QDialog(parent), lines_(lines) {
    setObjectName(QStringLiteral("FV"));
    setWindowTitle(QString::fromUtf8("Verificação"));
    resize(350, 410);

    Memo1 = new QListWidget(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QString::fromUtf8("Verificação"));
    Memo1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Memo1->setSelectionMode(QAbstractItemView::SingleSelection);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    Memo1->setFont(font);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    Memo1->setPalette(palette);

    Memo1->installEventFilter(this);

    fsBitBtn1 = new QPushButton(QStringLiteral("FECHAR"), this);
    fsBitBtn1->setObjectName(QStringLiteral("fsBitBtn1"));
    connect(fsBitBtn1, &QPushButton::clicked, this, &TFV::fsBitBtn1Click);

    // The memo follows every edge, the button the left, right and bottom ones.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(fsBitBtn1);
}

void TFV::FormActivate() {
    // Filled afresh, the reader stays on the line it was on.
    const int current = Memo1->currentRow();
    Memo1->clear();
    QStringList text{QString::fromUtf8("Verificação de:"),
                     QStringLiteral("LINHAS/COLUNAS/QUADRADOS"), QString()};
    text += lines_;
    for (const QString& line : text) {
        auto* item = new QListWidgetItem(line, Memo1);
        if (line.isEmpty())
            item->setFlags(Qt::NoItemFlags); // the arrows pass over the blank line
        else
            item->setData(Qt::AccessibleTextRole, spokenReportLine(line));
    }
    Memo1->item(1)->setData(Qt::AccessibleTextRole, QStringLiteral("Linhas, colunas, quadrados"));
    Memo1->setCurrentRow(current >= 0 && current < Memo1->count() ? current
                         : Memo1->count() > HeaderLines           ? HeaderLines
                                                                  : 0);
}

QString TFV::shownText() const {
    QStringList shown;
    for (int i = 0; i < Memo1->count(); ++i)
        shown << Memo1->item(i)->text();
    return shown.join(QLatin1Char('\n'));
}

void TFV::fsBitBtn1Click() {
    accept();
}

void TFV::showEvent(QShowEvent* event) {
    // Centred on the desktop, not on the main window.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Each showing starts at the report's first line, where the reading starts.
    Memo1->setCurrentRow(-1);
    FormActivate();
    Memo1->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

bool TFV::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1 && event->type() == QEvent::FocusIn) {
        // After the list's own focus news, so that its line is the last word:
        // a screen reader reads the line the player stands on at once.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!Memo1->hasFocus() || Memo1->currentRow() < 0 || !QAccessible::isActive())
                    return;
                QAccessibleEvent focus(Memo1, QAccessible::Focus);
                focus.setChild(Memo1->currentRow());
                QAccessible::updateAccessibility(&focus);
            },
            Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void TFV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

QString spokenReportLine(const QString& line) {
    static const QRegularExpression part(QStringLiteral("([LCQ])(\\d):\\s+(OK!|X)"));
    QStringList spoken;
    for (auto match = part.globalMatch(line); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const QChar unit = m.captured(1).at(0);
        const bool right = m.captured(3) == QLatin1String("OK!");
        // Linha and Coluna are feminine, Quadrado masculine.
        const QString name = unit == u'L'   ? QStringLiteral("Linha")
                             : unit == u'C' ? QStringLiteral("Coluna")
                                            : QStringLiteral("Quadrado");
        const QString verdict = unit == u'Q'
                                    ? (right ? QStringLiteral("certo") : QStringLiteral("errado"))
                                    : (right ? QStringLiteral("certa") : QStringLiteral("errada"));
        spoken << name + u' ' + m.captured(2) + QStringLiteral(": ") + verdict;
    }
    return spoken.isEmpty() ? line : spoken.join(QStringLiteral(", "));
}

} // namespace malvor
