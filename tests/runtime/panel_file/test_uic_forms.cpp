// The run-time's window of a panel file against uic's: Qt's own reading of the same form, compiled
// from the code uic writes for it against the custom widget header. Every object, every property Qt
// can read, every dynamic property, menu, layout and the focus order must be the same.
#include <QAction>
#include <QFile>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMetaProperty>
#include <QSpacerItem>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gui_test_support.h"
#include "needed_tool.h"
#include "core/plain_text.h"
#include "panel_file/tree.h"
#include "window/numeric_control.h"
#include "ui_Ondavel.h"
#include "ui_designer_saved.h"

namespace {

std::unique_ptr<QWidget> built(const char *file)
{
    QFile panel(QString::fromUtf8(file));
    EXPECT_TRUE(panel.open(QIODevice::ReadOnly)) << file;
    runtime::PanelNode ui;
    QString why;
    std::unique_ptr<QWidget> window;
    EXPECT_EQ(runtime::ReadPanelFile(panel, &ui, &why), 0) << why.toStdString();
    EXPECT_EQ(runtime::BuildPanel(ui, panel.fileName(), &window, &why), 0) << why.toStdString();
    return window;
}

std::string text(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QFont)
        return value.value<QFont>().toString().toStdString();
    if (value.canConvert<QString>())
        return value.toString().toStdString();
    return value.metaType().name() + std::string(" value");
}

// Every property of uic's object as Qt reads it, from ours too.
void expectSameProperties(const QObject *ours, const QObject *theirs, const std::string &where)
{
    const QMetaObject *meta = theirs->metaObject();
    for (int i = 0; i < meta->propertyCount(); i++) {
        const QMetaProperty property = meta->property(i);
        // Icons and cursors (none is set) and pointers cannot be compared; the numeric control's own
        // tracking is its way of committing once per action.
        if (!property.metaType().isEqualityComparable() || (property.metaType().flags() & QMetaType::IsPointer)
            || property.name() == QByteArray("keyboardTracking"))
            continue;
        // The numeric control writes a negative bound with the minus sign, a little wider than a
        // hyphen: its size, and the sizes made of it, are its own.
        const bool sized = property.name() == QByteArray("sizeHint")
                           || property.name() == QByteArray("minimumSizeHint");
        if (sized && ours->isWidgetType()
            && (qobject_cast<const runtime::NumericControl *>(ours) || ours->findChild<runtime::NumericControl *>()))
            continue;
        const QVariant expected = property.read(theirs), got = property.read(ours);
        EXPECT_TRUE(got == expected) << where << " property " << property.name() << ": " << text(got)
                                     << " where uic has " << text(expected);
    }
    EXPECT_EQ(ours->dynamicPropertyNames(), theirs->dynamicPropertyNames()) << where;
    for (const QByteArray &name : theirs->dynamicPropertyNames())
        if (!name.startsWith("_q_")) // Qt's own
            EXPECT_EQ(ours->property(name), theirs->property(name)) << where << " property " << name.toStdString();
}

std::string describe(const QAction *action)
{
    if (action->isSeparator())
        return "separator";
    return action->menu() ? "menu " + action->menu()->objectName().toStdString() : action->objectName().toStdString();
}

std::string describe(QLayoutItem *item)
{
    if (item->widget())
        return "widget " + item->widget()->objectName().toStdString();
    if (item->layout())
        return "layout " + item->layout()->objectName().toStdString();
    const QSpacerItem *spacer = item->spacerItem();
    return "spacer " + std::to_string(spacer->sizeHint().width()) + "x" + std::to_string(spacer->sizeHint().height())
           + " " + std::to_string(int(spacer->sizePolicy().horizontalPolicy())) + "/"
           + std::to_string(int(spacer->sizePolicy().verticalPolicy()));
}

std::vector<std::string> focusOrder(QWidget *window)
{
    std::vector<std::string> order;
    QWidget *widget = window;
    do {
        if (!widget->objectName().isEmpty() && widget->focusPolicy() != Qt::NoFocus)
            order.push_back(widget->objectName().toStdString());
        widget = widget->nextInFocusChain();
    } while (widget && widget != window && order.size() < 200);
    return order;
}

void expectSameWindow(QWidget *ours, QWidget *theirs)
{
    ASSERT_NE(ours, nullptr);
    expectSameProperties(ours, theirs, "the window");
    for (QObject *object : theirs->findChildren<QObject *>()) {
        const QString name = object->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        QObject *mine = name == ours->objectName() ? ours : ours->findChild<QObject *>(name);
        const std::string where = name.toStdString();
        ASSERT_NE(mine, nullptr) << where;
        EXPECT_TRUE(mine->inherits(object->metaObject()->className()))
            << where << " is a " << mine->metaObject()->className() << ", not a " << object->metaObject()->className();
        EXPECT_EQ(mine->parent()->objectName(), object->parent()->objectName()) << where;
        expectSameProperties(mine, object, where);
        if (auto *widget = qobject_cast<QWidget *>(object)) {
            std::vector<std::string> theirActions, myActions;
            for (QAction *action : widget->actions())
                theirActions.push_back(describe(action));
            for (QAction *action : static_cast<QWidget *>(mine)->actions())
                myActions.push_back(describe(action));
            EXPECT_EQ(myActions, theirActions) << where;
        }
        if (auto *layout = qobject_cast<QLayout *>(object)) {
            auto *myLayout = static_cast<QLayout *>(mine);
            ASSERT_EQ(myLayout->count(), layout->count()) << where;
            for (int i = 0; i < layout->count(); i++)
                EXPECT_EQ(describe(myLayout->itemAt(i)), describe(layout->itemAt(i))) << where << " item " << i;
            EXPECT_EQ(myLayout->contentsMargins(), layout->contentsMargins()) << where;
        }
        if (auto *label = qobject_cast<QLabel *>(object)) {
            ASSERT_NE(label->buddy(), nullptr) << where;
            ASSERT_NE(static_cast<QLabel *>(mine)->buddy(), nullptr) << where;
            EXPECT_EQ(static_cast<QLabel *>(mine)->buddy()->objectName(), label->buddy()->objectName()) << where;
        }
    }
    EXPECT_EQ(focusOrder(ours), focusOrder(theirs));
}

// uic's window is made from the same checked panel file: its texts are let through as the run-time's
// own window's are, not made plain as a text from elsewhere would be.
void madeFromThePanelFile(QMainWindow *window)
{
    runtime::AllowRichText(window);
    for (QObject *object : window->findChildren<QObject *>())
        runtime::AllowRichText(object);
}

TEST(PanelFileAsUicReadsIt, TheShippedPanelIsMadeAsUicMakesIt)
{
    QMainWindow theirs;
    Ui::OndavelPanel form;
    form.setupUi(&theirs);
    madeFromThePanelFile(&theirs);
    expectSameWindow(built(PANEL_FILE).get(), &theirs);
}

TEST(PanelFileAsUicReadsIt, WhatDesignerWritesForFontsAndRichTextIsMadeAsUicMakesIt)
{
    QMainWindow theirs;
    Ui::DesignerSavedPanel form;
    form.setupUi(&theirs);
    madeFromThePanelFile(&theirs);
    const std::unique_ptr<QWidget> ours = built(FIXTURE_DIR "/designer_saved.uir");
    expectSameWindow(ours.get(), &theirs);
    // What a user sees of those edits.
    ASSERT_NE(ours, nullptr);
    auto *label = ours->findChild<QLabel *>("periodLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().family(), "DejaVu Sans") << "from the window";
    EXPECT_EQ(label->font().pointSize(), 11);
    EXPECT_TRUE(ours->findChild<QWidget *>("openButton")->toolTip().contains("font-weight:700"));
}

// Translated as uic translates: the form's class is the context; names the run-time binds never are,
// and a translation is shown only when it passes the rules its text did.
TEST(PanelFileAsUicReadsIt, TextsAreTranslatedAsUicTranslatesThemNamesNever)
{
    NEED(QFile::exists(QStringLiteral(PANEL_TRANSLATION)), "Qt's lrelease (qt6-l10n-tools) made no translation");
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(PANEL_TRANSLATION)));
    QCoreApplication::installTranslator(&translator);
    QMainWindow theirs;
    Ui::OndavelPanel form;
    form.setupUi(&theirs);
    const std::unique_ptr<QWidget> ours = built(PANEL_FILE);
    QCoreApplication::removeTranslator(&translator);
    ASSERT_NE(ours, nullptr);

    EXPECT_EQ(ours->findChild<QAction *>("openAction")->text(), "Ö&ffnen…");
    EXPECT_EQ(ours->findChild<QAction *>("openAction")->text(), theirs.findChild<QAction *>("openAction")->text());
    EXPECT_EQ(ours->findChild<QCheckBox *>("noise")->text(), "&Rauschen hinzufügen");
    EXPECT_EQ(ours->property("callback").toString(), "Panel_Proc");
    EXPECT_EQ(ours->findChild<QAction *>("exportAction")->property("toolBarIcon").toString(), "document-export");
    EXPECT_EQ(ours->findChild<QAction *>("openAction")->statusTip(), "Load samples from a data file")
        << "a translation with an image is not shown";
}

} // namespace
