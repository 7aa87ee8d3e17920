#pragma once

#include <QLineEdit>

class QAction;

namespace malvor {

// A file name that cannot be typed, only chosen in a save dialog: the browse
// button at its right end, or Space, F4 or Alt+Down from the keyboard.
class TFilenameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TFilenameEdit(QWidget* parent = nullptr);

    QString DialogTitle;
    QString Filter;     // as the file dialog takes it: "Ficheiros Excel (*.xls)"
    QString DefaultExt; // without the dot

    QString FileName() const { return text(); }
    void SetFileName(const QString& name) { setText(name); }

    // The browse button.
    QAction* Browse = nullptr;

    // Opens the dialog; a chosen name replaces the shown one.
    void DoClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace malvor
