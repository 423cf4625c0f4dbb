// A panel docked in another's window.
#include <QLabel>
#include <QLayout>
#include <QMainWindow>

#include <algorithm>

#include "core/label_shapes.h"
#include "window/dock.h"

namespace runtime {

namespace {

// The panel table owns the docked window, not the dock: the main window's children are deleted after
// this destructor, so the window is out of their number by then.
class PanelDockWidget : public QDockWidget
{
public:
    using QDockWidget::QDockWidget;
    ~PanelDockWidget() override
    {
        if (QWidget *held = widget()) {
            held->hide();
            held->setParent(nullptr);
        }
    }
};

// The layout holding `widget` directly, searched from `layout` down; null where none does.
QLayout *LayoutHolding(QLayout *layout, QWidget *widget)
{
    for (int i = 0; layout && i < layout->count(); i++) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return layout;
        if (QLayout *holding = LayoutHolding(item->layout(), widget))
            return holding;
    }
    return nullptr;
}

// The text with each digit as '0': the same for values that differ in their digits alone.
QString Shape(const QString &text)
{
    QString shape = text;
    for (QChar &c : shape)
        if (c.isDigit())
            c = QLatin1Char('0');
    return shape;
}

} // namespace

void DockPanel(Panel &panel, QMainWindow *into)
{
    QWidget *window = panel.window.get();
    auto *dock = new PanelDockWidget(window->windowTitle(), into);
    dock->setObjectName(window->objectName() + QStringLiteral("Dock"));
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                      | QDockWidget::DockWidgetFloatable);
    // The panel paints its own background: a value repainted is then the panel's to draw alone, not
    // the dock's frame and title bar under it as well.
    window->setAutoFillBackground(true);
    dock->setWidget(window);
    dock->hide();
    into->addDockWidget(Qt::RightDockWidgetArea, dock);
    QObject::connect(window, &QObject::destroyed, dock, &QObject::deleteLater);
}

QDockWidget *PanelDock(const Panel &panel)
{
    return dynamic_cast<PanelDockWidget *>(panel.window->parentWidget());
}

void ShowInDockedLabel(QLabel *label, const QString &text)
{
    // The shapes measured (a few each, as a value's sign, point and exponent come and go), and the
    // widest digit of the label's font.
    static constexpr char shapesMeasured[] = "ondavelShapesMeasured";
    static constexpr char widestDigit[] = "ondavelWidestDigit";
    const QString shape = Shape(text);
    QStringList shapes = label->property(shapesMeasured).toStringList();
    if (!text.isEmpty() && !shapes.contains(shape)) {
        QChar widest = label->property(widestDigit).toChar();
        if (widest.isNull()) {
            widest = QLatin1Char('0');
            for (char digit = '1'; digit <= '9'; digit++)
                if (label->fontMetrics().horizontalAdvance(QLatin1Char(digit))
                    > label->fontMetrics().horizontalAdvance(widest))
                    widest = QLatin1Char(digit);
            label->setProperty(widestDigit, widest);
        }
        QString widestText = shape;
        widestText.replace(QLatin1Char('0'), widest);
        label->setText(widestText);
        const QSize room = label->sizeHint();
        const bool first = label->minimumWidth() != label->maximumWidth();
        if (first) {
            // A fixed size in a cell wider than it is placed by the cell's alignment: the text's own,
            // so that a column's values stay aligned as they were.
            QWidget *parent = label->parentWidget();
            if (QLayout *holding = parent ? LayoutHolding(parent->layout(), label) : nullptr)
                holding->setAlignment(label, (label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        }
        if (first || room.width() > label->minimumWidth() || room.height() != label->minimumHeight())
            label->setFixedSize(first ? room.width() : std::max(room.width(), label->minimumWidth()), room.height());
        if (shapes.size() >= 32) // a label of many shapes: measured again from the next
            shapes.clear();
        shapes.append(shape);
        label->setProperty(shapesMeasured, shapes);
    }
    // A new value is mostly new digits: painted without shaping the label's words again.
    KeepLabelShapes(label);
    label->setText(text);
}

} // namespace runtime
