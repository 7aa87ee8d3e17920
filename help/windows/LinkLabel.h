#pragma once

#include <QLabel>
#include <QUrl>

namespace malvor {

// A web address shown as a link: blue, underlined, hand pointer. A click (or
// Enter / Space when it has the focus) hands the address to the desktop.
// Assistive technologies see a link, named by its address, that they can follow.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& address, QWidget* parent = nullptr);

    QUrl url() const { return url_; }

    // Hands the address to the desktop, as a click does.
    void open();

signals:
    void opened(const QUrl& url);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QUrl url_;
    bool pressed_ = false;
};

} // namespace malvor
