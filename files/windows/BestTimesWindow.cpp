/*
 * A dialog that shows the best times from a BestTimes store, one table per level in tabs.
 * MelhoresTempos1Click rebuilds the tables from the store, picks a tab, puts focus on that table
 * and runs the dialog. ApagarClick clears the whole store after a question, and gameFinished hands
 * a finished game to the store. Both show the store's failure text when saving fails. The event
 * filter queues announceCurrent on each table's FocusIn, so that a screen reader reads the current
 * cell.
 */
#include "files/windows/BestTimesWindow.h"

#include "files/BestTimes.h"
#include "ui/DialogSeam.h"
#include "ui/FileErrorText.h"
#include "ui/GameClock.h"
#include "ui/SuConfig.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace malvor {

namespace {

// The order matches columns 0 to 3. cell() also uses these names as the spoken prefix of each
// cell.
const QStringList Headers = {QString::fromUtf8("N.º"), QStringLiteral("Tempo"),
                             QStringLiteral("Data"), QString::fromUtf8("Sugestões")};

// column: the cell is spoken with its column's name ("Tempo: 1:23"), as a sighted
// player reads it under its heading; -1 for a text that stands alone.
QTableWidgetItem* cell(const QString& text, int column) {
    auto* item = new QTableWidgetItem(text);
    // No ItemIsEditable flag: a row can be selected, but its text cannot be changed.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    if (column >= 0)
        item->setData(Qt::AccessibleTextRole, Headers.at(column) + QStringLiteral(": ") + text);
    return item;
}

} // namespace

BestTimesWindow::BestTimesWindow(BestTimes& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), store_(store) {
    setObjectName(QStringLiteral("MelhoresTempos"));
    setWindowTitle(QStringLiteral("Melhores tempos"));

    // Tabelas keeps each table at its level's index, and refresh, the tab change and the opening
    // focus all find tables there.
    Niveis = new QTabWidget(this);
    Niveis->setObjectName(QStringLiteral("Niveis"));
    for (int level = 0; level < BestTimes::Levels; ++level) {
        auto* table = new QTableWidget(0, 4, Niveis);
        table->setObjectName(QStringLiteral("Tabela%1").arg(level));
        table->setAccessibleName(TFormConfig::LevelName(level));
        table->setHorizontalHeaderLabels(Headers);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        // Without cell-to-cell Tab, Tab leaves the table and goes on to the buttons.
        table->setTabKeyNavigation(false);
        // Lets eventFilter see each table's FocusIn.
        table->installEventFilter(this);
        Niveis->addTab(table, TFormConfig::LevelName(level));
        Tabelas[level] = table;
    }
    // Ctrl+Tab to another level from the times: the keys go on with that level's times.
    connect(Niveis, &QTabWidget::currentChanged, this, [this](int level) {
        QWidget* focused = focusWidget();
        // Focus follows the tab change only when a table held it. A change made while the tab bar
        // or a button has focus leaves the focus where it is.
        if (level >= 0 && std::find(Tabelas.begin(), Tabelas.end(), focused) != Tabelas.end())
            Tabelas[level]->setFocus(Qt::OtherFocusReason);
    });

    bApagar = new QPushButton(QStringLiteral("&Apagar"), this);
    bApagar->setObjectName(QStringLiteral("bApagar"));
    // Not auto-default, so Enter keeps pressing bFechar, the default, even while bApagar has
    // focus.
    bApagar->setAutoDefault(false);
    connect(bApagar, &QPushButton::clicked, this, &BestTimesWindow::ApagarClick);
    bFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bFechar->setObjectName(QStringLiteral("bFechar"));
    bFechar->setDefault(true);
    connect(bFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bApagar);
    buttons->addWidget(bFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Niveis, 1);
    layout->addLayout(buttons);
    resize(420, 300);
}

void BestTimesWindow::MelhoresTempos1Click(int level) {
    refresh();
    // A level outside 0..Levels-1 opens the first tab.
    Niveis->setCurrentIndex(level >= 0 && level < BestTimes::Levels ? level : 0);
    // The keys start on the first time, or on the message that there is none: what a
    // screen reader says first is what the window holds.
    Tabelas[Niveis->currentIndex()]->setFocus(Qt::OtherFocusReason);
    dialogs().exec(this);
}

bool BestTimesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* table = qobject_cast<QTableWidget*>(watched)) {
            // After the table's own focus news: a screen reader then reads the cell, not
            // only the table's size.
            QMetaObject::invokeMethod(
                this, [this, table] { announceCurrent(table); }, Qt::QueuedConnection);
        }
    return QDialog::eventFilter(watched, event);
}

void BestTimesWindow::announceCurrent(QTableWidget* table) {
    // The call is queued, so by the time it runs the focus may have moved on. It also does nothing
    // when no assistive technology is active or no cell is current.
    if (!QAccessible::isActive() || !table->hasFocus() || !table->currentIndex().isValid())
        return;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(table);
    QAccessibleTableInterface* cells = view ? view->tableInterface() : nullptr;
    QAccessibleInterface* current =
        cells ? cells->cellAt(table->currentRow(), table->currentColumn()) : nullptr;
    if (!current)
        return;
    // A Focus event whose child is the current cell makes the reader speak that cell, with its
    // heading prefix from cell().
    QAccessibleEvent focus(table, QAccessible::Focus);
    focus.setChild(view->indexOfChild(current));
    QAccessible::updateAccessibility(&focus);
}

void BestTimesWindow::refresh() {
    for (int level = 0; level < BestTimes::Levels; ++level) {
        QTableWidget* table = Tabelas[level];
        const QList<BestTime> times = store_.times(level);
        // Spans are cleared first; otherwise the span of an earlier "no times" row would stay over
        // row 0 of the new times.
        table->clearSpans();
        table->setRowCount(0);
        if (times.isEmpty()) {
            // An empty level gets one row whose message spans all four columns. Column -1 makes it
            // spoken alone, without a heading.
            table->setRowCount(1);
            table->setItem(0, 0, cell(QString::fromUtf8("Ainda não há tempos neste nível."), -1));
            table->setSpan(0, 0, 1, table->columnCount());
            table->setCurrentCell(0, 0);
            continue;
        }
        table->setRowCount(int(times.size()));
        for (int row = 0; row < times.size(); ++row) {
            const BestTime& time = times[row];
            // Rows follow the store's order and are numbered from 1.
            table->setItem(row, 0, cell(QString::number(row + 1), 0));
            table->setItem(row, 1, cell(GameClock::format(time.seconds), 1));
            table->setItem(row, 2, cell(time.date.toString(QStringLiteral("dd-MM-yyyy")), 2));
            table->setItem(row, 3, cell(QString::number(time.hints), 3));
        }
        // A current cell on every table gives announceCurrent something to read as soon as focus
        // arrives.
        table->setCurrentCell(0, 0);
    }
    // Nothing to forget: the keys go on to "Fechar".
    if (bApagar->hasFocus() && store_.isEmpty())
        bFechar->setFocus(Qt::OtherFocusReason);
    bApagar->setEnabled(!store_.isEmpty());
}

void BestTimesWindow::ApagarClick() {
    // One Enter must not forget every level's times.
    if (!askYesNo(this, QStringLiteral("Apagar os melhores tempos de todos os níveis?"),
                  QMessageBox::No))
        return;
    // An error is shown only when clearing fails and the store holds a failure. The tables are
    // rebuilt either way, so they show what the store now holds.
    if (!store_.clear() && store_.failure())
        showError(this, fileErrorText(*store_.failure()) +
                            QString::fromUtf8(" Os melhores tempos não foram apagados."));
    refresh();
}

int BestTimesWindow::gameFinished(int level, qint64 seconds, int hints, bool generated) {
    // The store's rank is returned unchanged. A save failure is shown over the parent window, and
    // the rank is still returned.
    const int rank = store_.gameFinished(level, seconds, hints, generated);
    if (store_.failure())
        showError(parentWidget(), fileErrorText(*store_.failure()) +
                                      QString::fromUtf8(" O melhor tempo não foi guardado."));
    return rank;
}

} // namespace malvor
