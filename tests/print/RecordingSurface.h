#pragma once

#include "print/PrintDocument.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <vector>

namespace malvor::test {

// What a page painter drew, call by call, on a page of a given size and
// resolution: every text with its baseline and font, every line with its pen.
struct DrawnText {
    int page;
    QString text;
    QPointF baseline;
    QFont font;
    QColor colour;
    qreal ascent;
    qreal descent;
};

struct DrawnLine {
    int page;
    QLineF line;
    qreal width;
    QColor colour;
};

class RecordingSurface final : public PageSurface, private QPaintDevice {
public:
    RecordingSurface(int width, int height, int dpi);

    QPaintDevice& Device() override { return *this; }
    bool NewPage() override;
    void Finish() override { ++finished; }
    QString Name() const override { return QStringLiteral("gravador"); }

    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;
    int otherDrawings = 0; // anything but text and lines
    int pages = 1;
    int begun = 0;
    int ended = 0;
    int finished = 0;
    bool refuseBegin = false;
    bool refuseNewPage = false;

    // The text's box on the page: left, top, right (by its advance) and bottom.
    QRectF box(const DrawnText& text) const;
    const QPaintDevice& device() const { return *this; }

private:
    class Engine;
    QPaintEngine* paintEngine() const override;
    int metric(PaintDeviceMetric metric) const override;

    int width_;
    int height_;
    int dpi_;
    std::unique_ptr<QPaintEngine> engine_;
};

} // namespace malvor::test
