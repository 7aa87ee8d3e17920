/*
 * Builds the fixed-size about box in code: a sunken panel with the program picture beside the
 * product, version, author notice and maker's link, the usage notice across its foot, and a close
 * button below. The constructor creates and lays out the widgets, then calls FormCreate to fill
 * their texts and the box's accessible name, so FormCreate needs every label to exist already.
 * Each time the box is shown it is centred on the screen and the focus goes to the button.
 */
#include "help/windows/SuAbout.h"

#include "help/NoticeTexts.h"
#include "help/windows/LinkLabel.h"
#include "ui/WindowPlacement.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace malvor {

namespace {

// Makes a centred plain-text label on the panel with the given object name, text colour and pixel
// font size; the caller places it in a layout.
QLabel* label(QWidget* parent, const char* name, QColor colour, int pixelSize) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// The program's picture, drawn sharp for the screen's pixel ratio.
QPixmap programPicture(int size, qreal ratio) {
    // Sized in device pixels: at ratio 2, size 72 gives 144×144 pixels. Because the ratio is set
    // on the pixmap, the picture still fills a 72×72 logical area.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A transparent fill first, so the parts the picture does not cover show the panel behind
    // them.
    pixmap.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/about/malvor.svg"));
    QPainter painter(&pixmap);
    svg.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Acerca"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size is fixed and the window flags give only a title, a system menu and a close button.
    setFixedSize(323, 234);
    // The box is laid out for Arial's widths (Liberation Sans on Linux).
    QFont boxFont = font();
    boxFont.setFamilies({QStringLiteral("Arial")});
    setFont(boxFont);

    const QColor green(0, 0x80, 0);
    const QColor navy(0, 0, 0x80);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Sunken);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setFixedSize(72, 72);
    // Uses the pixel ratio known when the box is built, not the one at showing.
    ProgramIcon->setPixmap(programPicture(72, devicePixelRatioF()));

    ProductName = label(Panel1, "ProductName", green, 13);
    Label2 = label(Panel1, "Label2", green, 11);
    Label1 = label(Panel1, "Label1", Qt::black, 11);
    // Made with the site as both its address and its text; FormCreate sets the same text again.
    URLLabel1 = new LinkLabel(MakerSite, Panel1);
    URLLabel1->setObjectName(QStringLiteral("URLLabel1"));
    URLLabel1->setAlignment(Qt::AlignCenter);
    QFont linkFont = URLLabel1->font();
    linkFont.setPixelSize(11);
    URLLabel1->setFont(linkFont);
    Comments = label(Panel1, "Comments", navy, 11);
    // No word wrap: the usage notice keeps exactly the two line breaks it is given.
    Comments->setWordWrap(false);

    auto* labels = new QVBoxLayout;
    labels->setSpacing(6);
    // The stretches above and below centre the four labels vertically beside the icon.
    labels->addStretch(1);
    labels->addWidget(ProductName);
    labels->addWidget(Label2);
    labels->addWidget(Label1);
    labels->addWidget(URLLabel1);
    labels->addStretch(1);

    auto* panel = new QGridLayout(Panel1);
    panel->setContentsMargins(6, 8, 6, 8);
    panel->setVerticalSpacing(8);
    panel->addWidget(ProgramIcon, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    panel->addLayout(labels, 0, 1);
    panel->setColumnStretch(1, 1);
    // Row 1 spans both columns, so the usage notice runs under both the icon and the labels.
    panel->addWidget(Comments, 1, 0, 1, 2);

    fsBitBtn1 = new QPushButton(QStringLiteral("FECHAR"), this);
    fsBitBtn1->setObjectName(QStringLiteral("fsBitBtn1"));
    // As the default button, it is pressed by Enter anywhere in the box.
    fsBitBtn1->setDefault(true);
    connect(fsBitBtn1, &QPushButton::clicked, this, &TAboutBox::fsBitBtn1Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(Panel1, 1);
    layout->addWidget(fsBitBtn1);

    // Called last, once every label it fills exists.
    FormCreate();
}

void TAboutBox::FormCreate() {
    ProductName->setText(QStringLiteral("Malvor |SU|DO|KU|"));
    // MALVOR_VERSION must expand to a string literal, which is joined to this text at compile
    // time.
    Label2->setText(QString::fromUtf8("Versão " MALVOR_VERSION));
    Label1->setText(NoticeText);
    URLLabel1->setText(MakerSite);
    // Screen readers pass over labels of one or two words: the box's own name
    // carries the product and its version.
    setAccessibleName(windowTitle() + QStringLiteral(": ") + ProductName->text() +
                      QStringLiteral(", ") + Label2->text());
    Comments->setText(QString::fromUtf8("Este programa é gratuito e pode ser copiado livremente.\n"
                                        "Não pode ser vendido nem alterado sem autorização."));
}

void TAboutBox::fsBitBtn1Click() {
    close();
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred after the base showEvent, on every showing and not only the first.
    centreOnScreen(this, parentWidget());
    // Enter closes the box; the link is one Tab away, never where Enter lands.
    fsBitBtn1->setFocus(Qt::OtherFocusReason);
}

} // namespace malvor
