#include "files/windows/BestTimesWindow.h"

#include "files/BestTimes.h"
#include "ui/DialogSeam.h"
#include "ui/FileErrorText.h"
#include "ui/GameClock.h"
#include "ui/SuConfig.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace malvor {

namespace {

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

BestTimesWindow::BestTimesWindow(BestTimes& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), store_(store) {
    setObjectName(QStringLiteral("MelhoresTempos"));
    setWindowTitle(QStringLiteral("Melhores tempos"));

    Niveis = new QTabWidget(this);
    Niveis->setObjectName(QStringLiteral("Niveis"));
    for (int level = 0; level < BestTimes::Levels; ++level) {
        auto* table = new QTableWidget(0, 4, Niveis);
        table->setObjectName(QStringLiteral("Tabela%1").arg(level));
        table->setAccessibleName(TFormConfig::LevelName(level));
        table->setHorizontalHeaderLabels({QString::fromUtf8("N.º"), QStringLiteral("Tempo"),
                                          QStringLiteral("Data"), QString::fromUtf8("Sugestões")});
        table->verticalHeader()->hide();
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setTabKeyNavigation(false);
        Niveis->addTab(table, TFormConfig::LevelName(level));
        Tabelas[level] = table;
    }

    bApagar = new QPushButton(QStringLiteral("&Apagar"), this);
    bApagar->setObjectName(QStringLiteral("bApagar"));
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
    Niveis->setCurrentIndex(level >= 0 && level < BestTimes::Levels ? level : 0);
    // The keys start on the levels: the arrows go from one to the next.
    Niveis->tabBar()->setFocus(Qt::OtherFocusReason);
    dialogs().exec(this);
}

void BestTimesWindow::refresh() {
    for (int level = 0; level < BestTimes::Levels; ++level) {
        QTableWidget* table = Tabelas[level];
        const QList<BestTime> times = store_.times(level);
        table->clearSpans();
        table->setRowCount(0);
        if (times.isEmpty()) {
            table->setRowCount(1);
            table->setItem(0, 0, cell(QString::fromUtf8("Ainda não há tempos neste nível.")));
            table->setSpan(0, 0, 1, table->columnCount());
            continue;
        }
        table->setRowCount(int(times.size()));
        for (int row = 0; row < times.size(); ++row) {
            const BestTime& time = times[row];
            table->setItem(row, 0, cell(QString::number(row + 1)));
            table->setItem(row, 1, cell(GameClock::format(time.seconds)));
            table->setItem(row, 2, cell(time.date.toString(QStringLiteral("dd-MM-yyyy"))));
            table->setItem(row, 3, cell(QString::number(time.hints)));
        }
    }
    // Nothing to forget: the keys go on to "Fechar".
    if (bApagar->hasFocus() && store_.isEmpty())
        bFechar->setFocus(Qt::OtherFocusReason);
    bApagar->setEnabled(!store_.isEmpty());
}

void BestTimesWindow::ApagarClick() {
    if (!askYesNo(this, QStringLiteral("Apagar os melhores tempos de todos os níveis?")))
        return;
    if (!store_.clear() && store_.failure())
        showError(this, fileErrorText(*store_.failure()) +
                            QString::fromUtf8(" Os melhores tempos não foram apagados."));
    refresh();
}

int BestTimesWindow::gameFinished(int level, qint64 seconds, int hints, bool generated) {
    const int rank = store_.gameFinished(level, seconds, hints, generated);
    if (store_.failure())
        showError(parentWidget(), fileErrorText(*store_.failure()) +
                                      QString::fromUtf8(" O melhor tempo não foi guardado."));
    return rank;
}

} // namespace malvor
