// The numeric control the panel loader makes for a QDoubleSpinBox of the panel file.
#pragma once

#include <QDoubleSpinBox>

#include "typed_number.h"

namespace runtime {

// Text typed into a field read as a number, the way every field of the window reads it: the
// locale's signs and digits, '.' or ',' or its decimal point, an exponent.
Typed_Number_Reading ReadTypedText(const QString &text, const QLocale &locale, double *value);

// A numeric control commits once per change the user makes: a step (arrow, wheel, key, an assistive
// tool's Increase or Decrease), Enter (even with the value unchanged), leaving the control after
// typing a changed value, or an assistive tool setting its value. Typing alone does not commit, nor
// does the run-time setting the value itself (RunTimeSettingControls).
//
// It takes what people type for a number: a sign, digits, '.' or ',' or the locale's decimal point
// (there are no group separators), an exponent ("1e3", "2.5E-1"). What is committed is exactly the
// value typed; anything else is refused with the reason (out of range, more decimals than the field
// shows, not a number) on the window's status line, in the words its valueName and unit properties
// give, and the old value stays. While its text is not being edited, the undo keys go to the window's
// Undo and Redo; the window's other shortcuts are the window's whatever the field holds.
class NumericControl : public QDoubleSpinBox
{
    Q_OBJECT
    // What assistive tools read as the step of Increase and Decrease.
    Q_PROPERTY(double stepSize READ singleStep)
public:
    explicit NumericControl(QWidget *parent = nullptr);
    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override; // with the minus sign
    void fixup(QString &input) const override;

signals:
    void committed();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum class Reading { Number, NotANumber, TooManyDecimals, OutOfRange };
    struct Typed {
        Reading reading;
        double value;
    };
    Typed read(const QString &text) const;
    void refuse(const QString &text);
    void valueSet();

    int userActions = 0; // nesting of the user's actions under way, each committing once at its end
};

} // namespace runtime
