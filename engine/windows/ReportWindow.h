#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace malvor {

// The verification report window FV: the header and the nine report lines
// of the last check, filled afresh each time the window is activated.
class TFV : public QDialog {
    Q_OBJECT
public:
    // lines: the main window's ReportLines, read at each activation.
    explicit TFV(const QStringList& lines, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* fsBitBtn1 = nullptr;

    void FormActivate();
    void fsBitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const QStringList& lines_;
};

} // namespace malvor
