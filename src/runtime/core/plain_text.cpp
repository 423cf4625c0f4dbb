// Texts from outside the checked panel file shown as they are.
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTextDocument>
#include <QToolTip>

#include "core/plain_text.h"

namespace runtime {

namespace {

// Kept beside the objects rather than as a property of theirs, which would show among the
// properties a panel's widgets have.
QSet<const QObject *> &allowedObjects()
{
    static QSet<const QObject *> objects;
    return objects;
}

bool allowed(const QObject *object)
{
    return object && allowedObjects().contains(object);
}

class PlainTextGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (!object->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(object);
        if (event->type() == QEvent::Polish) {
            // Qt's tooltip is a label too, whose text the tooltip events below make safe.
            if (auto *label = qobject_cast<QLabel *>(widget); label && !allowed(label) && !label->inherits("QTipLabel"))
                label->setTextFormat(Qt::PlainText);
            return false;
        }
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *help = static_cast<QHelpEvent *>(event);
        QString tip;
        if (auto *menu = qobject_cast<QMenu *>(widget)) {
            // A menu shows its item's tooltip, when it shows tooltips at all.
            const QAction *action = menu->actionAt(help->pos());
            if (!menu->toolTipsVisible() || !action || allowed(action))
                return false;
            tip = action->toolTip();
        } else {
            if (allowed(widget))
                return false;
            tip = widget->toolTip();
        }
        if (tip.isEmpty() || !Qt::mightBeRichText(tip))
            return false;
        QToolTip::showText(help->globalPos(), EscapedRichText(tip), widget);
        return true;
    }
};

} // namespace

QLabel *PlainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString EscapedRichText(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<p style=\"white-space:pre-wrap\">") + escaped + QLatin1String("</p>");
}

void AllowRichText(QObject *object)
{
    if (allowedObjects().contains(object))
        return;
    allowedObjects().insert(object);
    QObject::connect(object, &QObject::destroyed, [object] { allowedObjects().remove(object); });
}

void GuardPlainTexts(QApplication *application)
{
    application->installEventFilter(new PlainTextGuard(application));
}

} // namespace runtime
