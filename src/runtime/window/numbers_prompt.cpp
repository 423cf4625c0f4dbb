// The small dialog that asks for a few numbers from 0 on (a comparison's tolerances), each read as the
// window's fields read what is typed.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

#include "core/application_state.h"
#include "core/plain_text.h"
#include "core/translation.h"
#include "panel_runtime.h"
#include "window/numeric_control.h"

using namespace runtime;

namespace {

// The most numbers one dialog asks for: a few, or it is no small dialog.
constexpr int mostNumbers = 8;

// "&Absolute tolerance:" as a sentence names it: "Absolute tolerance".
QString nameOf(QString label)
{
    label.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    label.replace(QStringLiteral("&&"), QStringLiteral("&"));
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QLatin1Char(' ')))
        label.chop(1);
    return label;
}

} // namespace

int PromptNumbersPopup(const char *title, const char *note, int count, const char *const labels[], double values[])
{
    if (!RunTimeReady())
        return RT_ERR_NOT_INITIALISED;
    if (!labels || !values || count < 1 || count > mostNumbers)
        return RT_ERR_INVALID_ARGUMENT;

    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("numbersPrompt"));
    dialog.setWindowTitle(QString::fromUtf8(title ? title : ""));
    auto *layout = new QVBoxLayout(&dialog);
    if (note && *note) {
        QLabel *shown = PlainLabel(QString::fromUtf8(note));
        shown->setWordWrap(true);
        layout->addWidget(shown);
    }
    QLocale numbers = dialog.locale();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    auto *form = new QFormLayout;
    std::vector<QLineEdit *> fields;
    for (int i = 0; i < count; i++) {
        auto *field = new QLineEdit(
            TypesetNumber(numbers.toString(values[i], 'g', QLocale::FloatingPointShortest), numbers));
        field->setObjectName(QStringLiteral("number%1").arg(i));
        const QString label = QString::fromUtf8(labels[i] ? labels[i] : "");
        field->setAccessibleName(nameOf(label));
        form->addRow(label, field);
        fields.push_back(field);
    }
    layout->addLayout(form);
    // Why OK cannot be pressed yet, while a field holds no number the dialog takes.
    QLabel *problem = PlainLabel(QString());
    problem->setObjectName(QStringLiteral("problem"));
    problem->setWordWrap(true);
    layout->addWidget(problem);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    std::vector<double> typed(static_cast<size_t>(count));
    const auto check = [&] {
        QString why;
        for (int i = 0; i < count && why.isEmpty(); i++) {
            const QString text = fields[size_t(i)]->text().trimmed();
            double value = 0;
            if (ReadTypedText(text, numbers, &value) != TYPED_NUMBER || !(value >= 0 && std::isfinite(value)))
                why = QCoreApplication::translate("NumbersPrompt", "%1 must be a number from 0 on, not \u201c%2\u201d")
                          .arg(fields[size_t(i)]->accessibleName(), text);
            typed[size_t(i)] = value;
        }
        problem->setText(why);
        problem->setVisible(!why.isEmpty());
        buttons->button(QDialogButtonBox::Ok)->setEnabled(why.isEmpty());
    };
    for (QLineEdit *field : fields)
        QObject::connect(field, &QLineEdit::textChanged, &dialog, check);
    check();
    fields.front()->selectAll();
    fields.front()->setFocus();

    if (dialog.exec() != QDialog::Accepted)
        return 0;
    check(); // what the fields hold as OK was pressed
    for (int i = 0; i < count; i++)
        values[i] = typed[size_t(i)];
    return 1;
}
