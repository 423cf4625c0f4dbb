// The numeric control: a spin box that commits once per user action.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include "ground_window_texts.h"
#include "middle_numeric_control.h"
#include "panel_properties.h"

namespace runtime {

NumericControl::NumericControl(QWidget *parent) : QDoubleSpinBox(parent)
{
    // The value changes only when the user commits it, never while typing.
    setKeyboardTracking(false);
    // A file dropped on the field goes to the panel, not into the text.
    lineEdit()->setAcceptDrops(false);
}

void NumericControl::stepBy(int steps)
{
    QDoubleSpinBox::stepBy(steps);
    emit committed();
}

QValidator::State NumericControl::validate(QString &input, int &pos) const
{
    // Either mark is the decimal point: the field shows no group separators that ',' or '.' could be.
    const QString point = locale().decimalPoint();
    if (point.size() == 1)
        for (QChar &c : input)
            if (c == QLatin1Char('.') || c == QLatin1Char(','))
                c = point.front();
    const QValidator::State state = QDoubleSpinBox::validate(input, pos);
    if (state != QValidator::Invalid)
        return state;
    // A number out of range may still be typed, to be refused with the range when it is committed.
    bool number = false;
    locale().toDouble(input.trimmed(), &number);
    return number ? QValidator::Intermediate : QValidator::Invalid;
}

bool NumericControl::event(QEvent *event)
{
    // The undo keys undo the typing while there is typing to undo, else they are the window's.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool undoKey = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
                             || key->keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
        if (undoKey && lineEdit()->text() == textFromValue(value()))
            return QWidget::event(event); // not taken: the shortcut goes to the window
    }
    return QDoubleSpinBox::event(event);
}

void NumericControl::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool refused = enter && !lineEdit()->hasAcceptableInput();
    QDoubleSpinBox::keyPressEvent(event);
    if (refused)
        refuseTypedValue();
    else if (enter)
        emit committed();
}

void NumericControl::focusOutEvent(QFocusEvent *event)
{
    const double before = value();
    const bool refused = !lineEdit()->hasAcceptableInput();
    QDoubleSpinBox::focusOutEvent(event);
    if (refused)
        refuseTypedValue();
    else if (value() != before)
        emit committed();
}

// "Period must be 1 to 100000 samples; kept 115", with the names the panel definition gives the value
// and its unit, and numbers as the field writes them.
void NumericControl::refuseTypedValue()
{
    QLocale numbers = locale();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    auto write = [&numbers](double v) { return numbers.toString(v, 'g', 15); };
    QString name = property(property::valueName).toString();
    if (name.isEmpty())
        name = accessibleName().isEmpty() ? QCoreApplication::translate("NumericControl", "The value") : accessibleName();
    QString unit = property(property::unit).toString();
    if (!unit.isEmpty())
        unit.prepend(QLatin1Char(' '));
    ShowStatusMessage(window(), QCoreApplication::translate("NumericControl", "%1 must be %2 to %3%4; kept %5")
                                    .arg(name, write(minimum()), write(maximum()), unit, write(value())));
}

} // namespace runtime
