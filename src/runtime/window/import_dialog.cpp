// The import dialog: which column of a table to load, with a preview of the table's first rows; and
// the small prompt for one whole number (a WAV export's sample rate).
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/application_state.h"
#include "core/plain_text.h"
#include "panel_runtime.h"

using namespace runtime;

namespace {

QString cellText(const char *cells, int size, int index)
{
    return QString::fromUtf8(cells + size_t(index) * size_t(size)).left(size);
}

// "2 value", or "2" for a column without a name.
QString columnTitle(const ImportTable &table, int column)
{
    const QString name = cellText(table.names, table.nameSize, column);
    return name.isEmpty() ? QString::number(column + 1) : QStringLiteral("%1 %2").arg(column + 1).arg(name);
}

} // namespace

int ImportTablePopup(const ImportTable *table, int *column, int *skipRows)
{
    if (!RunTimeReady())
        return RT_ERR_NOT_INITIALISED;
    if (!table || !column || !skipRows || table->columns < 1)
        return RT_ERR_INVALID_ARGUMENT;

    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("importDialog"));
    const QString fileName = QFileInfo(QString::fromUtf8(table->fileName)).fileName();
    dialog.setWindowTitle(QCoreApplication::translate("ImportDialog", "Import a Column of %1").arg(fileName));

    auto *columns = new QComboBox;
    columns->setObjectName(QStringLiteral("column"));
    for (int j = 0; j < table->columns; j++)
        columns->addItem(columnTitle(*table, j));
    // Beside the columns: a file of numbers that only happen to stand ten to a line.
    columns->addItem(QCoreApplication::translate("ImportDialog", "all numbers, in reading order"));
    const int readingOrder = table->columns;
    columns->setCurrentIndex(*column == 0 ? readingOrder : qBound(0, *column - 1, table->columns - 1));
    auto *skip = new QSpinBox;
    skip->setObjectName(QStringLiteral("skipRows"));
    skip->setRange(0, 1000000);
    skip->setValue(*skipRows);

    auto *preview = new QTableWidget(table->rows, qMin(table->columns, table->cellColumns));
    preview->setObjectName(QStringLiteral("preview"));
    preview->setAccessibleName(QCoreApplication::translate("ImportDialog", "The table's first rows"));
    preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview->setSelectionBehavior(QAbstractItemView::SelectColumns);
    preview->setSelectionMode(QAbstractItemView::SingleSelection);
    preview->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QStringList titles, lines;
    for (int j = 0; j < preview->columnCount(); j++)
        titles << columnTitle(*table, j);
    preview->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < table->rows; r++) {
        lines << QCoreApplication::translate("ImportDialog", "line %1").arg(table->lines[r]);
        for (int j = 0; j < preview->columnCount(); j++)
            preview->setItem(r, j,
                             new QTableWidgetItem(cellText(table->cells, table->cellSize, r * table->cellColumns + j)));
    }
    preview->setVerticalHeaderLabels(lines);

    // The column chosen stands out in the preview, and the rows skipped are greyed.
    auto showChoice = [=] {
        if (columns->currentIndex() == readingOrder)
            preview->clearSelection();
        else if (columns->currentIndex() < preview->columnCount())
            preview->selectColumn(columns->currentIndex());
        const QColor grey = preview->palette().color(QPalette::Disabled, QPalette::Text);
        const QColor text = preview->palette().color(QPalette::Active, QPalette::Text);
        for (int r = 0; r < preview->rowCount(); r++)
            for (int j = 0; j < preview->columnCount(); j++)
                preview->item(r, j)->setForeground(r < skip->value() ? grey : text);
    };
    QObject::connect(columns, &QComboBox::currentIndexChanged, &dialog, showChoice);
    QObject::connect(skip, &QSpinBox::valueChanged, &dialog, showChoice);
    QObject::connect(preview, &QTableWidget::cellClicked, &dialog,
                     [columns](int, int j) { columns->setCurrentIndex(j); });
    showChoice();

    auto *form = new QFormLayout;
    form->addRow(QCoreApplication::translate("ImportDialog", "Delimiter:"),
                 PlainLabel(QString::fromUtf8(table->delimiter)));
    form->addRow(QCoreApplication::translate("ImportDialog", "&Column:"), columns);
    form->addRow(QCoreApplication::translate("ImportDialog", "&Skip rows:"), skip);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QCoreApplication::translate("ImportDialog", "&Load"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        PlainLabel(QCoreApplication::translate("ImportDialog", "%1 is a table of %2 columns. Its first rows:")
                       .arg(fileName)
                       .arg(table->columns)));
    layout->addWidget(preview);
    layout->addLayout(form);
    layout->addWidget(buttons);
    columns->setFocus();
    dialog.resize(560, 420);

    if (dialog.exec() != QDialog::Accepted)
        return 0;
    *column = columns->currentIndex() == readingOrder ? 0 : columns->currentIndex() + 1;
    *skipRows = skip->value();
    return 1;
}

int PromptNumberPopup(const char *title, const char *label, int *value, int minimum, int maximum)
{
    if (!RunTimeReady())
        return RT_ERR_NOT_INITIALISED;
    if (!value)
        return RT_ERR_INVALID_ARGUMENT;
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("numberPrompt"));
    dialog.setWindowTitle(QString::fromUtf8(title ? title : ""));
    dialog.setLabelText(QString::fromUtf8(label ? label : ""));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(minimum, maximum);
    dialog.setIntValue(qBound(minimum, *value, maximum));
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    *value = dialog.intValue();
    return 1;
}
