#pragma once

// The dialog seam of a benchmark: no measured run ever waits on a person.

#include "ui/DialogSeam.h"

#include <QDialog>
#include <QString>
#include <QUrl>
#include <utility>

namespace malvor::bench {

// Installed for as long as it lives. Every box is answered at once, with its
// default button or with Cancel; every save dialog with one name, open
// dialogs and modal windows as cancelled. What the boxes said is kept, so a
// run that met one can end as an error.
class BenchDialogs final : public DialogSeam {
public:
    enum class Boxes { Default, Cancel };

    explicit BenchDialogs(Boxes boxes = Boxes::Default, QString saveName = {})
        : boxes_(boxes), saveName_(std::move(saveName)) {
        setDialogs(this);
    }
    ~BenchDialogs() override { setDialogs(nullptr); }
    BenchDialogs(const BenchDialogs&) = delete;
    BenchDialogs& operator=(const BenchDialogs&) = delete;

    // The last box shown, and the last that reported an error.
    QString shown;
    QString error;

    QMessageBox::StandardButton message(QWidget*, MessageKind kind, const QString&,
                                        const QString& text, QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton answer) override {
        shown = text;
        if (kind == MessageKind::Critical || kind == MessageKind::Error)
            error = text;
        return boxes_ == Boxes::Cancel ? QMessageBox::Cancel : answer;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&,
                         const QString&) override {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
                         const QString&) override {
        return saveName_;
    }
    int exec(QDialog*) override { return QDialog::Rejected; }
    bool openUrl(const QUrl&) override { return false; }

private:
    Boxes boxes_;
    QString saveName_;
};

} // namespace malvor::bench
