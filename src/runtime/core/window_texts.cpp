// The texts of a panel's window.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QResizeEvent>
#include <QStatusBar>
#include <QVariant>

#include <algorithm>
#include <optional>

#include "core/label_shapes.h"
#include "core/window_texts.h"

namespace runtime {

namespace {

// Whether a label of this plain text has the height of any other such text: one line, nothing in
// it that breaks or tabs it.
bool OneLine(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// One path's step shorter: the folder nearest its middle, or next to those already left out, becomes
// (or joins) the one "…"; its root and its file name stay. False when nothing is left to leave out.
bool shortenPath(QString &word)
{
    const QChar separator = word.count(QLatin1Char('/')) >= word.count(QLatin1Char('\\')) ? QLatin1Char('/')
                                                                                          : QLatin1Char('\\');
    QStringList parts = word.split(separator);
    const QString left = QString(QChar(0x2026));
    const qsizetype last = parts.size() - 1; // the file name
    if (last < 2)
        return false;
    const qsizetype at = parts.indexOf(left);
    if (at < 0)
        parts[qBound<qsizetype>(1, last / 2, last - 1)] = left;
    else if (at + 1 < last)
        parts.removeAt(at + 1);
    else if (at - 1 >= 1)
        parts.removeAt(at - 1);
    else
        return false;
    word = parts.join(separator);
    return true;
}

// Whether the text may be laid out right to left anywhere: then a word's end is no edge of what
// comes before it.
bool mayRunRightToLeft(const QString &text)
{
    for (QChar c : text)
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    return false;
}

// The widths of words in the status line's font, kept from message to message: a message after
// another says mostly the same words, and a word is measured alone in a fraction of what shaping a
// line costs.
class WordWidths
{
public:
    void useFont(const QFont &font)
    {
        if (measured && font == *measured && font.resolveMask() == measured->resolveMask())
            return;
        measured.emplace(font);
        metrics.emplace(font);
        widths.clear();
    }
    qreal of(const QString &word)
    {
        if (auto found = widths.constFind(word); found != widths.constEnd())
            return *found;
        if (widths.size() >= kept)
            widths.clear();
        return *widths.insert(word, metrics->horizontalAdvance(word));
    }

private:
    static constexpr qsizetype kept = 512;
    std::optional<QFont> measured;
    std::optional<QFontMetricsF> metrics;
    QHash<QString, qreal> widths;
};

// A line of a message as it fits `width` pixels, losing least of what it says: first the middle of
// its paths, the longest first (their file names stay), then whole words from its end. No word is cut,
// unless the first alone is wider than the line.
QString fitLine(const QString &line, const QFont &font, int width, WordWidths &known)
{
    const QFontMetrics metrics(font);
    const auto fits = [&](const QString &text) { return metrics.horizontalAdvance(text) <= width; };
    QStringList words = line.split(QLatin1Char(' '));
    const QString more = QStringLiteral(" \u2026");
    // How wide the first words are, from the widths of each word and a space: the line measured as
    // a whole differs by its rounding and the shaping across its spaces, so only a width that near
    // the line's is measured as a whole. Text that may run right to left is always measured whole:
    // there a word's end is no edge of what comes before it.
    const bool estimated = !mayRunRightToLeft(line);
    if (estimated)
        known.useFont(font);
    const auto wide = [&](qsizetype kept, bool cut) {
        qreal sum = cut ? known.of(more) : 0;
        for (qsizetype i = 0; i < kept; i++)
            sum += known.of(words[i]) + (i > 0 ? known.of(QStringLiteral(" ")) : 0);
        return sum;
    };
    constexpr qreal unsure = 3; // pixels either side of the line's width
    const auto fitsWith = [&](qsizetype kept, bool cut, const auto &text) {
        if (estimated) {
            const qreal estimate = wide(kept, cut);
            if (estimate <= width - unsure)
                return true;
            if (estimate > width + unsure)
                return false;
        }
        return fits(text());
    };
    const auto whole = [&words] { return words.join(QLatin1Char(' ')); };
    if (fitsWith(words.size(), false, [&line] { return line; }))
        return line;
    for (;;) {
        QList<qsizetype> longestFirst;
        for (qsizetype i = 0; i < words.size(); i++)
            longestFirst << i;
        std::stable_sort(longestFirst.begin(), longestFirst.end(),
                         [&words](qsizetype a, qsizetype b) { return words[a].size() > words[b].size(); });
        const bool shortened = std::any_of(longestFirst.begin(), longestFirst.end(),
                                           [&words](qsizetype i) { return shortenPath(words[i]); });
        if (!shortened)
            break;
        if (fitsWith(words.size(), false, whole))
            return whole();
    }
    // The most words that fit with " …" after them, found by halves: fewer words are never wider,
    // and a long report is measured a few times, not once for each word it loses.
    const auto shown = [&words, &more](qsizetype kept) { return words.mid(0, kept).join(QLatin1Char(' ')) + more; };
    qsizetype fitting = 0, tooMany = words.size(); // words.size() does not fit: the whole line did not
    while (tooMany - fitting > 1) {
        const qsizetype middle = fitting + (tooMany - fitting) / 2;
        if (fitsWith(middle, true, [&] { return shown(middle); }))
            fitting = middle;
        else
            tooMany = middle;
    }
    if (fitting >= 1)
        return shown(fitting);
    return metrics.elidedText(words.value(0), Qt::ElideRight, width);
}

// The message lives in a label of the status bar, not in QStatusBar's temporary message: a status
// tip replaces the temporary message and leaves the line empty when it ends, while it only covers the
// label for as long as it is shown.
// The label sits in a holder of its own, which the status bar lays out in its place. A label asks
// its parent's layout again at every new text, and the status bar answers by measuring each item,
// repainting all of itself and laying out the window; a new message of one line after another
// changes no size, so the holder lets the label repaint alone. Any other text, or a new font or
// style, is laid out as before.
class MessageHolder : public QWidget
{
public:
    explicit MessageHolder(QStatusBar *bar) : QWidget(bar), label(new QLabel(this))
    {
        setObjectName(QStringLiteral("statusMessageHolder"));
        label->setObjectName(QStringLiteral("statusMessage"));
        // A long report is cut at the window's edge rather than widening the window.
        for (QWidget *widget : {static_cast<QWidget *>(this), static_cast<QWidget *>(label)}) {
            widget->setMinimumWidth(1);
            widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        label->setTextFormat(Qt::PlainText);
        label->installEventFilter(this);
        // A new report says mostly the words of the last: painted without shaping them again.
        KeepLabelShapes(label);
    }

    void setText(const QString &text)
    {
        if (!OneLine(text) || !OneLine(whole))
            reshaped = true;
        whole = text;
        // The whole of a report shortened to fit: as a tooltip (shown as written, never as markup,
        // by the run-time's guard of plain texts), and to assistive tools.
        label->setToolTip(text);
        label->setAccessibleName(text);
        fit();
    }

    QString text() const { return whole; }

    QSize sizeHint() const override { return label->sizeHint(); }
    QSize minimumSizeHint() const override { return label->minimumSizeHint(); }

    QLabel *const label;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest) { // the label's
            if (reshaped) {
                reshaped = false;
                updateGeometry();
            }
            return true;
        }
        return QWidget::event(event);
    }

    void resizeEvent(QResizeEvent *) override
    {
        label->setGeometry(rect());
        fit();
    }

    // Each line of the message shortened to the label's width.
    void fit()
    {
        const int width = label->contentsRect().width() - 2 * (label->margin() + qMax(0, label->indent()));
        QStringList lines = whole.split(QLatin1Char('\n'));
        if (width > 1)
            for (QString &line : lines)
                line = fitLine(line, label->font(), width, wordWidths);
        const QString shown = lines.join(QLatin1Char('\n'));
        if (shown != label->text())
            label->setText(shown);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::ContentsRectChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::Polish:
            reshaped = true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool reshaped = true;
    QString whole; // the message; the label shows what fits of it
    WordWidths wordWidths;
};

MessageHolder *messageHolder(QWidget *window, bool make)
{
    auto *mainWindow = qobject_cast<QMainWindow *>(window);
    if (!mainWindow)
        return nullptr;
    QStatusBar *bar = mainWindow->statusBar();
    auto *holder = dynamic_cast<MessageHolder *>(
        bar->findChild<QWidget *>(QStringLiteral("statusMessageHolder"), Qt::FindDirectChildrenOnly));
    if (!holder && make) {
        holder = new MessageHolder(bar);
        bar->addWidget(holder, 1);
    }
    return holder;
}

} // namespace

void ShowStatusMessage(QWidget *window, const QString &text)
{
    if (MessageHolder *holder = messageHolder(window, true))
        holder->setText(text);
}

QString StatusMessage(QWidget *window)
{
    const MessageHolder *holder = messageHolder(window, false);
    return holder ? holder->text() : QString();
}

void ShowFileInTitle(QWidget *window, const QString &path)
{
    // The definition's own title, kept the first time, names no file.
    if (!window->property("untitled").isValid()) {
        QString untitled = window->windowTitle();
        if (!untitled.contains(QLatin1String("[*]")))
            untitled += QLatin1String("[*]");
        window->setProperty("untitled", untitled);
    }
    window->setWindowFilePath(path);
    if (path.isEmpty())
        window->setWindowTitle(window->property("untitled").toString());
    else
        window->setWindowTitle(
            QStringLiteral("%1[*] \u2014 %2").arg(QFileInfo(path).fileName(), QCoreApplication::applicationName()));
}

} // namespace runtime
