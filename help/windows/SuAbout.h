#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace malvor {

class LinkLabel;

// The about box: product, version, author notice, the maker's site and the
// terms of use.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Label2 = nullptr; // the version
    QLabel* Label1 = nullptr; // the author notice
    LinkLabel* URLLabel1 = nullptr;
    QLabel* Comments = nullptr; // the usage notice
    QPushButton* fsBitBtn1 = nullptr;

public slots:
    void fsBitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
};

} // namespace malvor
