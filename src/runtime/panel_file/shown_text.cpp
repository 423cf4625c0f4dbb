// The texts a panel may show. Labels, tooltips and What's This show a text as rich text when it looks
// like rich text, and rich text can load images, style sheets and links. So a text that looks like it
// may hold only what Qt Designer's rich-text editor writes for text formatting: html, head, body, p,
// span, b, i, u and br, with styles of font weight, style and size, colour and underlining, and a
// paragraph's alignment. Anything else (images, links, tables, comments, DTDs, any other tag, attribute
// or style) is refused.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <iterator>

#include "panel_file/tree.h"

namespace runtime {

namespace {

constexpr const char *formattingTags[] = {"html", "head", "body", "p", "span", "b", "i", "u", "br"};

bool formattingTag(const QString &tag)
{
    return std::any_of(std::begin(formattingTags), std::end(formattingTags),
                       [&](const char *allowed) { return tag == QLatin1String(allowed); });
}

// Each style a text may set, with the values it may take: words and numbers only, so never a url(),
// a quote or an escape.
struct AllowedStyle {
    const char *name;
    const char *values; // a whole-value pattern
};

constexpr AllowedStyle allowedStyles[] = {
    {"font-weight", "normal|bold|[1-9]00"},
    {"font-style", "normal|italic|oblique"},
    {"font-size", "[0-9]{1,3}(\\.[0-9]{1,2})?(pt|px)"},
    {"color", "#[0-9a-fA-F]{3,8}|[a-zA-Z]{1,20}"},
    {"text-decoration", "(none|underline|overline|line-through)( (underline|overline|line-through))*"},
};

bool styleAllowed(const QString &style, QString *why)
{
    for (const QString &declaration : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (declaration.trimmed().isEmpty())
            continue;
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        const QString name = declaration.left(colon).trimmed();
        const QString value = colon < 0 ? QString() : declaration.mid(colon + 1).trimmed();
        const auto entry = std::find_if(std::begin(allowedStyles), std::end(allowedStyles),
                                        [&](const AllowedStyle &allowed) {
                                            return name == QLatin1String(allowed.name);
                                        });
        const bool known = colon > 0 && entry != std::end(allowedStyles);
        if (!known
            || !QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(entry->values)))
                    .match(value)
                    .hasMatch()) {
            *why = QCoreApplication::translate("PanelFile", "the style \"%1\"").arg(declaration.trimmed());
            return false;
        }
    }
    return true;
}

bool attributeAllowed(const QString &tag, const QString &name, const QString &value, QString *why)
{
    if (name == QLatin1String("style")
        && (tag == QLatin1String("span") || tag == QLatin1String("p") || tag == QLatin1String("body")))
        return styleAllowed(value, why);
    if (name == QLatin1String("align") && tag == QLatin1String("p")
        && QRegularExpression(QStringLiteral("^(left|right|center|justify)$")).match(value).hasMatch())
        return true;
    *why = QCoreApplication::translate("PanelFile", "the attribute \"%1\" of <%2>").arg(name, tag);
    return false;
}

// One tag, from just after its '<' to its '>': `at` is left after the '>'.
bool tagAllowed(const QString &text, qsizetype &at, QString *why)
{
    static const QRegularExpression tagPattern(
        QStringLiteral("\\G/?([a-zA-Z][a-zA-Z0-9]*)((?:\\s+[a-zA-Z-]+\\s*=\\s*(?:\"[^\"]*\"|'[^']*'))*)\\s*/?>"));
    static const QRegularExpression attributePattern(QStringLiteral("([a-zA-Z-]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
    const QRegularExpressionMatch tag = tagPattern.match(text, at);
    if (!tag.hasMatch()) {
        *why = QStringLiteral("\"<%1\"").arg(text.mid(at, 12));
        return false;
    }
    const QString name = tag.captured(1).toLower();
    if (!formattingTag(name)) {
        *why = QStringLiteral("<%1>").arg(name);
        return false;
    }
    for (const QRegularExpressionMatch &attribute : attributePattern.globalMatch(tag.captured(2))) {
        const QString value = attribute.capturedLength(2) ? attribute.captured(2) : attribute.captured(3);
        if (!attributeAllowed(name, attribute.captured(1).toLower(), value, why))
            return false;
    }
    at = tag.capturedEnd(0);
    return true;
}

} // namespace

bool ShownTextAllowed(const QString &text, QString *why)
{
    if (!Qt::mightBeRichText(text))
        return true;
    for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0; at = text.indexOf(QLatin1Char('<'), at)) {
        at++;
        if (!tagAllowed(text, at, why))
            return false;
    }
    return true;
}

} // namespace runtime
