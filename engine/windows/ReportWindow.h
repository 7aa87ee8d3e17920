#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace malvor {

// The verification report window FV: the header and the nine report lines
// of the last check, filled afresh each time the window is activated. The
// lines form a list that the arrow keys walk line by line, each line heard
// in words ("Linha 1: errada, Coluna 1: certa, Quadrado 1: certo") while the
// screen shows the report's own text.
class TFV : public QDialog {
    Q_OBJECT
public:
    // lines: the main window's ReportLines, read at each activation.
    explicit TFV(const QStringList& lines, QWidget* parent = nullptr);

    QListWidget* Memo1 = nullptr;
    QPushButton* fsBitBtn1 = nullptr;

    void FormActivate();
    void fsBitBtn1Click();

    // The shown lines, one a line, as the memo reads.
    QString shownText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QStringList& lines_;
};

// A report line in words, e.g. "L1:  X     C1: OK!    Q1: OK!" as
// "Linha 1: errada, Coluna 1: certa, Quadrado 1: certo"; any other text as it is.
QString spokenReportLine(const QString& line);

} // namespace malvor
