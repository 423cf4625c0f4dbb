// The numeric control: a spin box that commits once per user action and takes numbers as people
// write them.
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

#include "typed_number.h"

#include "core/panel_properties.h"
#include "core/panel_table.h"
#include "core/translation.h"
#include "core/window_texts.h"
#include "window/numeric_control.h"

namespace runtime {

namespace {

// The typed text in the one form Read_Typed_Number takes: ASCII digits, '-', '.', 'e'; null when a character
// can be no part of a number.
QByteArray plainNumber(const QString &text, const QLocale &locale)
{
    // The locale's own signs, asked for only at a character that is none of the plain ones (each
    // question makes a string, and the field reads its text several times a commit).
    QString minus, plus, point, exponent;
    QByteArray plain;
    for (const QChar c : text.trimmed()) {
        if (c.isDigit()) {
            plain += char('0' + c.digitValue());
            continue;
        }
        if (c == QLatin1Char('-') || c == QChar(0x2212)) {
            plain += '-';
            continue;
        }
        if (c == QLatin1Char('+')) {
            plain += '+';
            continue;
        }
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            plain += '.';
            continue;
        }
        if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
            plain += 'e';
            continue;
        }
        if (minus.isEmpty()) {
            minus = locale.negativeSign();
            plus = locale.positiveSign();
            point = locale.decimalPoint();
            exponent = locale.exponential();
        }
        if (minus == c)
            plain += '-';
        else if (plus == c)
            plain += '+';
        else if (point == c)
            plain += '.';
        else if (exponent.compare(c, Qt::CaseInsensitive) == 0)
            plain += 'e';
        else
            return QByteArray();
    }
    return plain;
}

// Whether the key is the shortcut an action of the window shows (File > Export Graph's Ctrl+E), and
// types nothing a number holds: the line edit would take Ctrl+E as "end of line", Z as a letter.
bool windowShortcut(QWidget *window, const QKeyEvent *key, const QLocale &locale)
{
    const QString typed = key->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !plainNumber(typed, locale).isNull())
        return false;
    const QKeySequence pressed(key->keyCombination());
    const QList<QAction *> actions = window->findChildren<QAction *>();
    return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction *action) {
        return action->isEnabled() && action->shortcut() == pressed;
    });
}

} // namespace

NumericControl::NumericControl(QWidget *parent) : QDoubleSpinBox(parent)
{
    // The value changes only when the user commits it, never while typing.
    setKeyboardTracking(false);
    // A file dropped on the field goes to the panel, not into the text.
    lineEdit()->setAcceptDrops(false);
    connect(this, &QDoubleSpinBox::valueChanged, this, &NumericControl::valueSet);
}

// A change of value outside the user's own actions here is an assistive tool setting it: a commit of
// its own. Inside one, the action commits once when it ends.
void NumericControl::valueSet()
{
    if (userActions == 0 && !RunTimeSettingControls::any())
        emit committed();
}

void NumericControl::stepBy(int steps)
{
    {
        const QScopedValueRollback<int> acting(userActions, userActions + 1);
        QDoubleSpinBox::stepBy(steps);
        // A step adds in binary, unrounded: 0.3 less three steps of 0.1 is a hair below zero, shown as
        // "-0.000". The value is the one the field shows, and zero is never negative. A value that is
        // already a whole number of the last decimal shown (251 after 250) is as the field shows it
        // (the power of ten exact, the quotient the double nearest that decimal).
        const double unit = std::pow(10.0, decimals()), value = this->value();
        const bool asShown = decimals() <= 15 && std::round(value * unit) / unit == value && !std::signbit(value);
        const double shown = asShown ? value : QString::number(value, 'f', decimals()).toDouble();
        if (shown != value || std::signbit(value))
            setValue(shown == 0 ? 0.0 : shown);
    }
    emit committed();
}

Typed_Number_Reading ReadTypedText(const QString &text, const QLocale &locale, double *value)
{
    const QByteArray plain = plainNumber(text, locale);
    return plain.isNull() ? TYPED_NOT_A_NUMBER : Read_Typed_Number(plain.constData(), size_t(plain.size()), value);
}

NumericControl::Typed NumericControl::read(const QString &text) const
{
    double value = 0;
    switch (ReadTypedText(text, locale(), &value)) {
    case TYPED_NUMBER:
        break;
    case TYPED_NOT_A_NUMBER:
        return {Reading::NotANumber, 0};
    case TYPED_TOO_LARGE:
        return {Reading::OutOfRange, 0};
    case TYPED_TOO_SMALL: // too small for the decimals shown
        return {Reading::TooManyDecimals, 0};
    }
    if (value < minimum() || value > maximum())
        return {Reading::OutOfRange, value};
    if (QByteArray::number(value, 'f', decimals()).toDouble() != value)
        return {Reading::TooManyDecimals, value};
    return {Reading::Number, value};
}

QValidator::State NumericControl::validate(QString &input, int &) const
{
    // Whatever is typed stays in the field until it is committed, to be taken or refused with the
    // reason then: no keystroke is dropped without a word.
    return read(input).reading == Reading::Number ? QValidator::Acceptable : QValidator::Intermediate;
}

double NumericControl::valueFromText(const QString &text) const
{
    const Typed typed = read(text);
    return typed.reading == Reading::Number ? typed.value : value();
}

QString NumericControl::textFromValue(double value) const
{
    return TypesetNumber(QDoubleSpinBox::textFromValue(value), locale());
}

void NumericControl::fixup(QString &) const
{
    // Nothing is guessed: the spin box's own fixup takes '.' or ',' for group separators and drops them.
}

bool NumericControl::event(QEvent *event)
{
    // The undo keys undo the typing while there is typing to undo, else they are the window's.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool undoKey = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
                             || key->keyCombination()
                                    == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
        if (undoKey && lineEdit()->text() == textFromValue(value()))
            return QWidget::event(event); // not taken: the shortcut goes to the window
        if (!undoKey) {
            // A key the field does not take for itself (Up, Enter) is the window's shortcut anyway:
            // the window's actions are looked through only for one it would take.
            const bool done = QDoubleSpinBox::event(event);
            if (event->isAccepted() && windowShortcut(window(), key, locale()))
                event->ignore();
            return done;
        }
    }
    return QDoubleSpinBox::event(event);
}

void NumericControl::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        QDoubleSpinBox::keyPressEvent(event);
        return;
    }
    const QString typed = lineEdit()->text();
    const bool refused = !lineEdit()->hasAcceptableInput();
    {
        const QScopedValueRollback<int> acting(userActions, userActions + 1);
        QDoubleSpinBox::keyPressEvent(event);
    }
    if (refused)
        refuse(typed);
    else
        emit committed();
}

void NumericControl::focusOutEvent(QFocusEvent *event)
{
    const double before = value();
    const QString typed = lineEdit()->text();
    const bool refused = !lineEdit()->hasAcceptableInput();
    {
        const QScopedValueRollback<int> acting(userActions, userActions + 1);
        QDoubleSpinBox::focusOutEvent(event);
    }
    if (refused)
        refuse(typed);
    else if (value() != before)
        emit committed();
}

// Why the typed text was not taken, with the names the panel definition gives the value and its unit,
// and numbers as the field writes them: "Period must be 1 to 100000 samples; kept 115".
void NumericControl::refuse(const QString &text)
{
    QLocale numbers = locale();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    auto write = [&numbers](double v) { return TypesetNumber(numbers.toString(v, 'g', 15), numbers); };
    QString name = property(property::valueName).toString();
    if (name.isEmpty())
        name = accessibleName().isEmpty() ? QCoreApplication::translate("NumericControl", "The value")
                                          : accessibleName();
    QString unit = property(property::unit).toString();
    if (!unit.isEmpty())
        unit.prepend(QLatin1Char(' '));
    const QString typed = text.trimmed();
    const QString kept = write(value());
    QString message;
    switch (read(text).reading) {
    case Reading::OutOfRange:
        message = tr("%1 must be %2 to %3%4; kept %5").arg(name, write(minimum()), write(maximum()), unit, kept);
        break;
    case Reading::TooManyDecimals:
        if (decimals() == 0)
            message = tr("%1 takes whole numbers only, not %2; kept %3").arg(name, typed, kept);
        else if (decimals() == 1)
            message = tr("%1 takes at most one decimal, not %2; kept %3").arg(name, typed, kept);
        else
            message = tr("%1 takes at most %2 decimals, not %3; kept %4")
                          .arg(name, QString::number(decimals()), typed, kept);
        break;
    case Reading::NotANumber:
    case Reading::Number: // a value that reads but was refused all the same: said as no number
        message = typed.isEmpty() ? tr("%1 must be a number; kept %2").arg(name, kept)
                                  : tr("%1 must be a number, not \u201c%2\u201d; kept %3").arg(name, typed, kept);
        break;
    }
    ShowStatusMessage(window(), message);
}

} // namespace runtime
