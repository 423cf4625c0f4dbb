// The numeric control the panel loader makes for a QDoubleSpinBox of the panel file.
#pragma once

#include <QDoubleSpinBox>

namespace runtime {

// A numeric control commits once per user action: a step (arrow, wheel, key), Enter (even with the
// value unchanged), or leaving the control after typing a changed value. Typing alone does not commit.
// A typed value outside the range is refused with a message on the window's status line, in the
// words its valueName and unit properties give, and commits nothing. '.' and ',' are both the decimal
// point, in every locale; the field shows no group separators. While its text is not being edited,
// the undo keys go to the window's Undo and Redo.
class NumericControl : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit NumericControl(QWidget *parent = nullptr);
    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

signals:
    void committed();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refuseTypedValue();
};

} // namespace runtime
