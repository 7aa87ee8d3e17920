#pragma once

#include <QLineEdit>

class QAction;
class QToolButton;

namespace malvor {

// A file name that cannot be typed, only chosen in a save dialog: the browse
// button beside it, or Space, F4 or Alt+Down from the keyboard. It looks
// read-only, as it is, and says how to choose to assistive technologies.
class TFilenameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TFilenameEdit(QWidget* parent = nullptr);

    QString DialogTitle;
    QString Filter;     // as the file dialog takes it: "Ficheiros Excel (*.xls)"
    QString DefaultExt; // without the dot

    QString FileName() const { return text(); }
    void SetFileName(const QString& name) { setText(name); }

    // The browse button's command, and the button, which its owner lays out
    // beside the edit; it follows the edit in the Tab order.
    QAction* Browse = nullptr;
    QToolButton* BrowseButton = nullptr;

    // Opens the dialog; a chosen name replaces the shown one.
    void DoClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace malvor
