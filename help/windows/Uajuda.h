#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

namespace malvor {

// The help window: the rules and the commands, in a text the player may
// mark up for the rest of the run (it is never saved).
class TFAjuda : public QDialog {
    Q_OBJECT
public:
    explicit TFAjuda(QWidget* parent = nullptr);

    QTextEdit* RichEdit1 = nullptr;
    QPushButton* fsBitBtn1 = nullptr;

public slots:
    void fsBitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
};

} // namespace malvor
