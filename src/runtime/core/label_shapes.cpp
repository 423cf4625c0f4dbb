// A label's line of plain text painted from shapes kept per font.
//
// A label painted by Qt lays its text out and shapes all of it on every paint, though a status line
// or a measured value says mostly the words it said before and only its numbers are new. Here a word
// is shaped once per font and kept; a number is put together from its characters shaped one by one.
// That draws what Qt draws only where the font shapes those pieces side by side as it shapes the
// whole line (no kerning, ligature or other rule across them), so each font is first tried on every
// pair of the characters numbers are written with, and each word, when first kept, between two
// others: a font or a word that shapes differently is drawn by Qt as before.
#include <QGlyphRun>
#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRawFont>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <list>
#include <optional>

#include "core/label_shapes.h"

namespace runtime {

namespace {

// What numbers, and the words around them, are written with: put together one by one.
const QString &NumberCharacters()
{
    static const QString characters = QStringLiteral(" 0123456789.,:;+-\u2212eE%()");
    return characters;
}

// A text's glyphs, font by font, from its origin on the baseline, and its line's measures: all
// multiples of a 64th of a pixel, as Qt's text layout keeps them, so sums of them are exact.
struct Shape {
    struct Run {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        bool operator==(const Run &other) const
        {
            return font == other.font && glyphs == other.glyphs && positions == other.positions;
        }
    };
    QList<Run> runs;
    qreal advance = 0, ascent = 0, descent = 0;

    // Glyphs of that font placed at (x, y), after those already held.
    void addRun(const QRawFont &font, const QList<quint32> &glyphs, const QList<QPointF> &positions, qreal x, qreal y)
    {
        if (runs.isEmpty() || !(runs.constLast().font == font))
            runs.append(Run{font, {}, {}});
        Run &run = runs.last();
        run.glyphs.append(glyphs);
        const qsizetype at = run.positions.size();
        run.positions.resize(at + positions.size());
        QPointF *placed = run.positions.data() + at;
        const QPointF offset(x, y);
        for (const QPointF &position : positions)
            *placed++ = position + offset;
    }
    // Another shape after this one, on the same baseline.
    void append(const Shape &next)
    {
        for (const Run &run : next.runs)
            addRun(run.font, run.glyphs, run.positions, advance, 0);
        advance += next.advance;
        ascent = qMax(ascent, next.ascent);
        descent = qMax(descent, next.descent);
    }
    bool operator==(const Shape &other) const
    {
        return advance == other.advance && ascent == other.ascent && descent == other.descent && runs == other.runs;
    }
};

// The text shaped and laid out on one line as a label's painting lays it out.
Shape Shaped(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    Shape shape;
    for (const QGlyphRun &run : line.glyphRuns())
        shape.addRun(run.rawFont(), run.glyphIndexes(), run.positions(), 0, -line.ascent());
    shape.advance = line.cursorToX(text.size());
    shape.ascent = line.ascent();
    shape.descent = line.descent();
    return shape;
}

// The shapes kept for one font.
class FontShapes
{
public:
    FontShapes(const QFont &font, int dpi) : font(font), dpi(dpi) {}

    // Whether the font was tried on every pair yet: some milliseconds' work, not done before a
    // window's first frame.
    bool tried() const { return triedPairs; }
    void tryPairs()
    {
        if (triedPairs)
            return;
        triedPairs = true;
        // Every ordered pair of the number characters, after a word and a space.
        QString probe = QStringLiteral("x ");
        for (QChar a : NumberCharacters())
            for (QChar b : NumberCharacters())
                probe.append(a).append(b);
        probe += QStringLiteral(" x");
        composable = Shaped(probe, font) == characters(probe);
    }

    bool of(const QFont &other, int otherDpi) const
    {
        return dpi == otherDpi && font == other && font.resolveMask() == other.resolveMask();
    }

    // The line put together from its words and numbers; null when it would not draw as Qt does.
    std::optional<Shape> line(const QString &text)
    {
        if (!composable)
            return std::nullopt;
        Shape line;
        qsizetype start = 0;
        for (;;) {
            qsizetype end = text.indexOf(QLatin1Char(' '), start);
            if (end < 0)
                end = text.size();
            const QStringView token = QStringView(text).mid(start, end - start);
            if (std::all_of(token.begin(), token.end(), [](QChar c) { return NumberCharacters().contains(c); }))
                for (QChar c : token)
                    line.append(character(c));
            else if (const Shape *shape = word(token.toString()))
                line.append(*shape);
            else
                return std::nullopt;
            if (end == text.size())
                return line;
            line.append(character(QLatin1Char(' ')));
            start = end + 1;
        }
    }

private:
    const Shape &character(QChar c)
    {
        auto found = characterShapes.constFind(c);
        if (found == characterShapes.constEnd())
            found = characterShapes.insert(c, Shaped(QString(c), font));
        return *found;
    }
    Shape characters(QStringView text)
    {
        Shape shape;
        for (QChar c : text)
            shape.append(character(c));
        return shape;
    }
    // The word shaped alone, kept when it is shaped so between two others too.
    const Shape *word(const QString &text)
    {
        auto found = words.constFind(text);
        if (found == words.constEnd()) {
            if (words.size() >= kept)
                words.clear();
            Shape alone = Shaped(text, font);
            Shape between = characters(u"x ");
            between.append(alone);
            between.append(characters(u" x"));
            found = words.insert(text, Shaped(QStringLiteral("x ") + text + QStringLiteral(" x"), font) == between
                                           ? std::optional<Shape>(alone)
                                           : std::nullopt);
        }
        return found->has_value() ? &**found : nullptr;
    }

    static constexpr qsizetype kept = 512;
    const QFont font;
    const int dpi;
    bool triedPairs = false, composable = false;
    QHash<QChar, Shape> characterShapes;
    QHash<QString, std::optional<Shape>> words;
};

FontShapes &ShapesOf(const QFont &font, int dpi)
{
    // The most recently used first. Never destroyed: its raw fonts would outlive the application's
    // fonts at exit.
    static auto &fonts = *new std::list<FontShapes>;
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
        if (it->of(font, dpi)) {
            fonts.splice(fonts.begin(), fonts, it);
            return fonts.front();
        }
    if (fonts.size() >= 8)
        fonts.pop_back();
    fonts.emplace_front(font, dpi);
    return fonts.front();
}

// Whether the style draws a label's text as Qt's painter draws it in the palette's pen: Fusion and
// Windows do, and so does a proxy of them that is no style of its own (the run-time's icon proxy).
bool DrawsTextAsThePainter(const QStyle *style)
{
    while (const auto *proxy = qobject_cast<const QProxyStyle *>(style)) {
        if (std::strcmp(proxy->metaObject()->className(), "QProxyStyle") != 0)
            return false;
        style = proxy->baseStyle();
    }
    const char *name = style->metaObject()->className();
    return std::strcmp(name, "QFusionStyle") == 0 || std::strcmp(name, "QWindowsStyle") == 0;
}

// Whether each character is drawn left to right, one glyph cluster after another as it comes.
bool SimpleText(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.isSurrogate() || c.isMark())
            return false;
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
        switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirES:
        case QChar::DirET:
        case QChar::DirCS:
        case QChar::DirON:
        case QChar::DirWS:
            break;
        default:
            return false;
        }
    }
    return true;
}

// Whether QLabel paints this label's text as one line of plain text, by the style's drawItemText
// into its contents, and nothing else of it: the case painted here.
bool OneLineOfPlainText(const QLabel *label)
{
    const QString text = label->text();
    const QFont &font = label->font();
    return !text.isEmpty() && text.front() != QLatin1Char(' ') && text.back() != QLatin1Char(' ')
           && label->textFormat() == Qt::PlainText && !label->wordWrap() && !label->buddy() && label->isEnabled()
           && label->frameShape() == QFrame::NoFrame && label->indent() <= 0
           && !(label->textInteractionFlags()
                & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
           && !(label->alignment() & Qt::AlignJustify) && !font.underline() && !font.overline() && !font.strikeOut()
           && font.letterSpacing() == 0 && font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase
           && DrawsTextAsThePainter(label->style()) && SimpleText(text);
}

// A coordinate as Qt's text layout takes it: cut to a 64th of a pixel.
qreal Fixed(qreal value)
{
    return qreal(int(value * 64)) / 64;
}

// Paints its label from kept shapes, the last line's put together kept too.
class KeptShapes : public QObject
{
public:
    explicit KeptShapes(QLabel *label) : QObject(label), label(label)
    {
        setObjectName(QStringLiteral("ondavelKeptShapes"));
        label->installEventFilter(this);
    }

    // The label's line as kept shapes, or null when Qt is to paint it. A font not yet tried is tried
    // once the event loop is free again (the label keeps Qt's painting until then), or at once.
    const Shape *shape(bool tryFontNow = false)
    {
        if (!OneLineOfPlainText(label))
            return nullptr;
        const QFont font(label->font(), label);
        const int dpi = label->logicalDpiY();
        if (!last || text != label->text() || !(font == lastFont) || font.resolveMask() != lastFont.resolveMask()
            || dpi != lastDpi) {
            FontShapes &shapes = ShapesOf(font, dpi);
            if (!shapes.tried()) {
                if (!tryFontNow) {
                    QTimer::singleShot(0, this, [font, dpi] { ShapesOf(font, dpi).tryPairs(); });
                    return nullptr;
                }
                shapes.tryPairs();
            }
            text = label->text();
            lastFont = font;
            lastDpi = dpi;
            last = shapes.line(text);
            if (!last)
                last = Shape{}; // known not to be put together: empty, never drawn
            known = !last->runs.isEmpty();
            glyphRuns.clear();
            for (const Shape::Run &run : last->runs) {
                QGlyphRun glyphRun;
                glyphRun.setRawFont(run.font);
                glyphRun.setGlyphIndexes(run.glyphs);
                glyphRun.setPositions(run.positions);
                glyphRuns.append(glyphRun);
            }
        }
        return known ? &*last : nullptr;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const Shape *line = shape();
        if (!line)
            return false;
        paint(*line);
        return true;
    }

private:
    // As QLabel and the style place and draw one line of plain text.
    void paint(const Shape &line)
    {
        QPainter painter(label);
        QRect r = label->contentsRect();
        const int margin = label->margin();
        r.adjust(margin, margin, -margin, -margin);
        const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, label->alignment());
        const qreal height = line.ascent + line.descent;
        const qreal y = align & Qt::AlignBottom    ? r.height() - height
                        : align & Qt::AlignVCenter ? (r.height() - height) / 2
                                                   : 0;
        const qreal x = align & Qt::AlignRight     ? r.width() - line.advance
                        : align & Qt::AlignHCenter ? (r.width() - line.advance) / 2
                                                   : 0;
        if (!QRectF(r).contains(QRectF(r.x() + x, r.y() + y, line.advance, height)))
            painter.setClipRect(r, Qt::IntersectClip);
        QStyleOption option;
        option.initFrom(label);
        painter.setPen(QPen(option.palette.brush(label->foregroundRole()), painter.pen().widthF()));
        const QPointF origin(Fixed(r.x() + x), Fixed(r.y() + y) + line.ascent);
        for (const QGlyphRun &run : glyphRuns)
            painter.drawGlyphRun(origin, run);
    }

    QLabel *const label;
    QString text;
    QFont lastFont;
    int lastDpi = 0;
    std::optional<Shape> last;
    QList<QGlyphRun> glyphRuns; // the last line's, to draw
    bool known = false;
};

KeptShapes *KeptShapesOf(QLabel *label)
{
    return dynamic_cast<KeptShapes *>(
        label->findChild<QObject *>(QStringLiteral("ondavelKeptShapes"), Qt::FindDirectChildrenOnly));
}

} // namespace

void KeepLabelShapes(QLabel *label)
{
    if (!KeptShapesOf(label))
        new KeptShapes(label);
}

bool PaintsFromKeptShapes(QLabel *label)
{
    KeptShapes *kept = KeptShapesOf(label);
    return kept && kept->shape(true);
}

} // namespace runtime
