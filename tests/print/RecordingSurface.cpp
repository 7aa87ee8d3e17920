/*
 * Records what a painter draws on a page of a given size and resolution instead of rasterising it.
 * The private Engine, owned by the surface and handed out by paintEngine, appends each text item
 * and each line to the surface's public vectors, tagged with the current page count, and only
 * counts every other kind of drawing. The engine keeps the last pen given to updateState, so texts
 * and lines carry that pen's colour and width. metric answers from the constructor's width, height
 * and dpi, and box rebuilds a recorded text's rectangle from its baseline, ascent, descent and
 * font advance.
 */
#include "tests/print/RecordingSurface.h"

#include <QFontMetricsF>
#include <QTextItem>

namespace malvor::test {

class RecordingSurface::Engine final : public QPaintEngine {
public:
    explicit Engine(RecordingSurface& surface) : QPaintEngine(AllFeatures), surface_(surface) {}

    // begun counts every attempt, even a refused one; returning false makes the painter's begin
    // fail, so tests can check how a page painter copes when it cannot start.
    bool begin(QPaintDevice*) override {
        ++surface_.begun;
        return !surface_.refuseBegin;
    }
    bool end() override {
        ++surface_.ended;
        return true;
    }
    void updateState(const QPaintEngineState& state) override {
        // Only the pen is tracked; a text's font comes from the text item itself.
        if (state.state() & DirtyPen)
            pen_ = state.pen();
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // The page is the surface's count at the moment of drawing; it starts at 1 and is raised
        // by NewPage, so text drawn after one successful NewPage carries page 2.
        surface_.texts.push_back({surface_.pages, item.text(), p, item.font(), pen_.color(),
                                  item.ascent(), item.descent()});
    }
    // The integer overload converts each line to QLineF, so both overloads fill the same vector in
    // the same form.
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i)
            surface_.lines.push_back(
                {surface_.pages, QLineF(lines[i]), pen_.widthF(), pen_.color()});
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            surface_.lines.push_back({surface_.pages, lines[i], pen_.widthF(), pen_.color()});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {
        ++surface_.otherDrawings;
    }
    void drawPath(const QPainterPath&) override { ++surface_.otherDrawings; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++surface_.otherDrawings; }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { ++surface_.otherDrawings; }
    void drawRects(const QRectF*, int) override { ++surface_.otherDrawings; }
    void drawRects(const QRect*, int) override { ++surface_.otherDrawings; }
    void drawEllipse(const QRectF&) override { ++surface_.otherDrawings; }
    void drawPoints(const QPointF*, int) override { ++surface_.otherDrawings; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        ++surface_.otherDrawings;
    }
    Type type() const override { return User; }

private:
    RecordingSurface& surface_;
    QPen pen_;
};

RecordingSurface::RecordingSurface(int width, int height, int dpi)
    : width_(width), height_(height), dpi_(dpi), engine_(std::make_unique<Engine>(*this)) {}

// When refuseNewPage is set the page count stays as it was, and later drawings keep the old page
// number.
bool RecordingSurface::NewPage() {
    if (refuseNewPage)
        return false;
    ++pages;
    return true;
}

QRectF RecordingSurface::box(const DrawnText& text) const {
    // Measured against this device, so the advance is at the surface's own dpi. Example: baseline
    // (100, 200), ascent 12, descent 4 gives a rectangle with top 188 and height 16.
    const qreal advance = QFontMetricsF(text.font, this).horizontalAdvance(text.text);
    return QRectF(text.baseline.x(), text.baseline.y() - text.ascent, advance,
                  text.ascent + text.descent);
}

QPaintEngine* RecordingSurface::paintEngine() const {
    return engine_.get();
}

int RecordingSurface::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return width_;
    case PdmHeight:
        return height_;
    case PdmWidthMM:
        // Pixels to millimetres through the resolution: 2480 pixels at 300 dpi is 2480 × 25.4 /
        // 300 ≈ 209.97, rounded to 210.
        return qRound(width_ * 25.4 / dpi_);
    case PdmHeightMM:
        return qRound(height_ * 25.4 / dpi_);
    case PdmDpiX:
    // Logical and physical resolution are the same value, so fonts and page sizes scale alike.
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dpi_;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace malvor::test
