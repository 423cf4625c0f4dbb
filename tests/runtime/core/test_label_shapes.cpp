// A label painted from kept shapes shows the pixels Qt's own painting of the same label shows.
#include <QApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "compare.h"
#include "core/label_shapes.h"

namespace {

// The label drawn into a picture at that scale, on the window's ground.
QImage Painted(QLabel &label, qreal scale)
{
    QImage picture(label.size() * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    label.render(&picture);
    return picture;
}

struct Case {
    const char *what;
    QString text;
    Qt::Alignment alignment;
    int width; // 0: as wide as the text asks
    bool kept; // painted from kept shapes, not by Qt
};

std::string Named(const Case &c)
{
    return std::string(c.what) + ": \"" + c.text.toStdString() + "\"";
}

// The summary of a comparison as the status line shows it, in the locale the test runs in.
QString Summary()
{
    struct Comparison comparison = {};
    comparison.compared = 500;
    comparison.mismatched = 1;
    comparison.largestAbsolute = 0.01;
    comparison.largestAbsoluteSample = 17;
    comparison.largestRelative = 0.0123;
    comparison.largestRelativeSample = 17;
    comparison.rms = 0.000447;
    char text[512];
    Format_Comparison(text, sizeof text, &comparison);
    return QString::fromUtf8(text);
}

TEST(LabelShapes, PaintTheSamePixelsAsQtAtEitherScale)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    const Case cases[] = {
        {"the comparison's summary", Summary(), left, 0, true},
        {"a summary with decimal commas",
         QStringLiteral("500 Proben verglichen: 1 außerhalb der Toleranz (0,2%), größte absolute Abweichung 0,01 "
                        "bei Probe 17, RMS 0,000447"),
         left, 0, true},
        {"a value at the right of its cell", QStringLiteral("\u22120.7071068 at sample 62"), right, 300, true},
        {"an exponent", QStringLiteral("1.5E\u221217 cycles per sample, 2.5E+3 Hz"), right, 0, true},
        {"centred at the top", QStringLiteral("Sine: period 250, amplitude 1, noise off"),
         Qt::AlignHCenter | Qt::AlignTop, 400, true},
        {"at the bottom", QStringLiteral("RMS 0.000447"), Qt::AlignLeft | Qt::AlignBottom, 0, true},
        {"cut at the label's edge", QStringLiteral("largest relative difference 0.0123, RMS 0.000447"), left, 60, true},
        {"twice the same word", QStringLiteral("sample sample  0.1  0.1"), left, 0, true},
        // Texts that are Qt's to paint.
        {"right to left", QStringLiteral("\u05e9\u05dc\u05d5\u05dd 0.5"), left, 0, false},
        {"a combining accent", QStringLiteral("e\u0301t\u00e9 0.5"), left, 0, false},
        {"a space at its end", QStringLiteral("0.5 "), left, 0, false},
    };
    for (const qreal scale : {1.0, 2.0})
        for (const Case &c : cases) {
            SCOPED_TRACE(Named(c) + " at scale " + std::to_string(scale));
            QLabel qt, kept;
            for (QLabel *label : {&qt, &kept}) {
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(c.alignment);
                label->setText(c.text);
                const QSize wanted = label->sizeHint();
                label->resize(c.width ? c.width : wanted.width(), wanted.height() + 7);
            }
            runtime::KeepLabelShapes(&kept);
            EXPECT_EQ(runtime::PaintsFromKeptShapes(&kept), c.kept);
            const QImage ours = Painted(kept, scale);
            EXPECT_TRUE(ours == Painted(qt, scale));
            // Something was drawn: the two are not equal by both being blank.
            QImage blank(ours.size(), ours.format());
            blank.setDevicePixelRatio(scale);
            blank.fill(Qt::white);
            EXPECT_FALSE(ours == blank);
        }
}

// A label whose text, font or colour changes paints what Qt paints for each in turn: nothing kept
// from the text before shows through.
TEST(LabelShapes, FollowTheLabelsTextFontAndColour)
{
    QLabel qt, kept;
    qt.setTextFormat(Qt::PlainText);
    kept.setTextFormat(Qt::PlainText);
    runtime::KeepLabelShapes(&kept);
    const auto same = [&](const char *what, const std::function<void(QLabel &)> &change) {
        SCOPED_TRACE(what);
        for (QLabel *label : {&qt, &kept}) {
            change(*label);
            label->resize(320, 30);
        }
        EXPECT_TRUE(runtime::PaintsFromKeptShapes(&kept));
        EXPECT_TRUE(Painted(kept, 1) == Painted(qt, 1));
    };
    same("first", [](QLabel &l) { l.setText(QStringLiteral("0.25 at sample 3")); });
    same("new digits", [](QLabel &l) { l.setText(QStringLiteral("0.3125 at sample 41")); });
    same("a larger font", [](QLabel &l) {
        QFont font = l.font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        l.setFont(font);
    });
    same("bold", [](QLabel &l) {
        QFont font = l.font();
        font.setBold(true);
        l.setFont(font);
    });
    same("another colour", [](QLabel &l) {
        QPalette palette = l.palette();
        palette.setColor(QPalette::WindowText, QColor(0x20, 0x60, 0xa0));
        l.setPalette(palette);
    });
    same("a margin", [](QLabel &l) { l.setMargin(4); });
}

} // namespace
