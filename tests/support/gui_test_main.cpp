#include "gui_test_support.h"
#include "waveform.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QRgb>
#include <QSettings>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include <gtest/gtest.h>

#include <cstdio>

#include <locale.h>

int runProgram(const std::function<void()> &whileRunning, const std::vector<std::string> &arguments)
{
    // Owned here, so a watchdog left over from a run that did quit never fires in the next run.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QuitUserInterface(99); });
    QTimer::singleShot(0, &watchdog, [&] {
        whileRunning();
        watchdog.start(0);
    });
    std::vector<std::string> strings = {"ondavel"};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &argument : strings)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return program_main(int(strings.size()), argv.data());
}

QMainWindow *panelWindow(int panel)
{
    runtime::Panel *found = runtime::FindPanel(panel);
    return found ? qobject_cast<QMainWindow *>(found->window.get()) : nullptr;
}

runtime::GraphControl *panelGraph(int panel)
{
    return panelControl<runtime::GraphControl>(panel, PANEL_GRAPH);
}

QDoubleSpinBox *periodControl()
{
    return panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMT);
}

QDoubleSpinBox *amplitudeControl()
{
    return panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMAMPLITUDE);
}

QCheckBox *noiseControl()
{
    return panelControl<QCheckBox>(panelHandle, PANEL_CHKNOISE);
}

QAction *menuAction(int panel, const char *objectName)
{
    QMainWindow *window = panelWindow(panel);
    return window ? window->findChild<QAction *>(QLatin1String(objectName)) : nullptr;
}

QPushButton *panelButton(int panel, const char *objectName)
{
    QMainWindow *window = panelWindow(panel);
    return window ? window->findChild<QPushButton *>(QLatin1String(objectName)) : nullptr;
}

void ProgramPanelTest::SetUp()
{
    panelHandle = LoadPanel(0, PANEL_FILE, PANEL);
    ASSERT_GE(panelHandle, 1);
    generateStartingWaveform();
}

void generateStartingWaveform()
{
    T = 250.0;
    Amp = 1.0;
    chkNoise = 0;
    Generate_sin_data();
}

std::vector<double> plottedSamples(runtime::GraphControl *graph)
{
    std::vector<double> samples;
    if (!graph || graph->graphCount() != 1)
        return samples;
    for (const QCPGraphData &point : *graph->graph(0)->data())
        samples.push_back(point.value);
    return samples;
}

bool partOfRedLine(unsigned int argb)
{
    const QRgb pixel = argb;
    return qAlpha(pixel) > 200 && qRed(pixel) > 180 && qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)) > 100;
}

namespace {

// The visible top-level widget of type Dialog, if any.
template <typename Dialog> Dialog *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<Dialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Calls `answer` with the first dialog of type Dialog to appear, polling in the event loop that the
// dialog's own exec runs.
template <typename Dialog> QTimer *whenModalOpens(std::function<void(Dialog *)> answer)
{
    auto *poll = new QTimer(QApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto *dialog = openDialog<Dialog>()) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(5);
    return poll;
}

} // namespace

void whenNamedDialogOpens(const QString &objectName, const std::function<void(QDialog *)> &act)
{
    auto *poll = new QTimer(QApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, objectName, act] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(widget);
                dialog && dialog->isVisible() && dialog->objectName() == objectName) {
                poll->stop();
                poll->deleteLater();
                act(dialog);
                return;
            }
    });
    poll->start(5);
}

QPushButton *acceptButton(QFileDialog *dialog)
{
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (!buttons)
        return nullptr;
    for (QAbstractButton *button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return qobject_cast<QPushButton *>(button);
    return nullptr;
}

void answerFileDialog(const QString &name, bool replace, QString *seenTitle, QString *seenButton)
{
    whenModalOpens<QFileDialog>([name, replace, seenTitle, seenButton](QFileDialog *dialog) {
        if (seenTitle)
            *seenTitle = dialog->windowTitle();
        if (seenButton)
            *seenButton = acceptButton(dialog) ? acceptButton(dialog)->text().remove(QLatin1Char('&')) : QString();
        if (name.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        // A user goes to the folder first, then types the name.
        const QFileInfo file(name);
        if (name.contains(QLatin1Char('/')))
            dialog->setDirectory(file.absolutePath());
        // Over the name the dialog offers, as a user types over it.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, file.fileName());
        // Typing with the focus in the field lets go of the file the dialog offered in its list, and the
        // offscreen platform does not always give the dialog the focus: the typed name is then the only
        // one selected, as it is for the user.
        dialog->selectFile(file.fileName());
        // Asked only when the file exists; the question is no longer awaited once the dialog is done.
        // Told not to replace, the dialog stays open for another name: the user then cancels it.
        QPointer<QFileDialog> fileDialog = dialog;
        QPointer<QTimer> question = whenModalOpens<QMessageBox>([replace, fileDialog](QMessageBox *box) {
            QTest::mouseClick(box->button(replace ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
            if (!replace)
                QTimer::singleShot(0, fileDialog, [fileDialog] { QTest::keyClick(fileDialog, Qt::Key_Escape); });
        });
        QObject::connect(dialog, &QDialog::finished, question.data(), [question] {
            if (question)
                question->deleteLater();
        });
        // The accept button, as a user clicks it (Enter may go to the name completer's popup instead).
        QPushButton *accept = acceptButton(dialog);
        ASSERT_NE(accept, nullptr);
        QTest::mouseClick(accept, Qt::LeftButton);
    });
}

void whenMessageBoxOpens(const std::function<void(QMessageBox *)> &answer)
{
    whenModalOpens<QMessageBox>(answer);
}

void whenFileDialogOpens(const std::function<void(QFileDialog *)> &act)
{
    whenModalOpens<QFileDialog>(act);
}

bool refocusPanel()
{
    panelWindow(panelHandle)->activateWindow();
    return QTest::qWaitForWindowActive(panelWindow(panelHandle));
}

void ProgramInDirectoryTest::SetUp()
{
    ASSERT_TRUE(directory.isValid());
    previousDirectory = QDir::currentPath();
    QDir::setCurrent(directory.path());
}

QString ProgramInDirectoryTest::pathTooLongForTheProgram() const
{
    const QString deep = directory.filePath(QString(120, 'd'));
    if (!QDir().mkpath(deep))
        ADD_FAILURE() << "could not make " << deep.toStdString();
    const QString file = deep + "/" + QString(140, 'f') + ".dat";
    EXPECT_GT(QFile::encodeName(file).size(), 259);
    return file;
}

void ProgramInDirectoryTest::TearDown()
{
    QDir::setCurrent(previousDirectory);
}

void ProgramInDirectoryTest::run(const std::function<void()> &act, const std::vector<std::string> &arguments)
{
    const int result = runProgram(
        [&] {
            ASSERT_TRUE(refocusPanel());
            act();
            ASSERT_TRUE(refocusPanel());
            QTest::keyClick(panelWindow(panelHandle), Qt::Key_Q, Qt::ControlModifier);
        },
        arguments);
    EXPECT_EQ(result, 0);
}

QString shownTitle(int panel)
{
    QMainWindow *window = panelWindow(panel);
    if (!window)
        return QString();
    return window->windowTitle().replace(QLatin1String("[*]"),
                                         window->isWindowModified() ? QStringLiteral("*") : QString());
}

QString statusText(int panel)
{
    QMainWindow *window = panelWindow(panel);
    const auto *label = window ? window->statusBar()->findChild<QLabel *>("statusMessage") : nullptr;
    return label ? label->accessibleName() : QString(); // the whole message, shown shortened where it is long
}

QString shownStatusLine(int panel)
{
    QMainWindow *window = panelWindow(panel);
    if (!window)
        return QString();
    if (!window->statusBar()->currentMessage().isEmpty())
        return window->statusBar()->currentMessage();
    const auto *label = window->statusBar()->findChild<QLabel *>("statusMessage");
    return label && label->isVisible() ? label->text() : QString();
}

void chooseMenuItem(const char *menuName, const char *actionName)
{
    QMainWindow *window = panelWindow(panelHandle);
    auto *menu = window->findChild<QMenu *>(QLatin1String(menuName));
    QAction *action = menuAction(panelHandle, actionName);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(action, nullptr);
    QMenuBar *bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

void chooseRecent(int index)
{
    QMainWindow *window = panelWindow(panelHandle);
    auto *file = window->findChild<QMenu *>("fileMenu");
    auto *recent = window->findChild<QMenu *>("recentMenu");
    QTest::mouseClick(window->menuBar(), Qt::LeftButton, {},
                      window->menuBar()->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    file->setActiveAction(recent->menuAction());
    recent->popup(file->mapToGlobal(file->actionGeometry(recent->menuAction()).topRight()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(recent));
    QAction *item = recent->actions().value(index);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(recent, Qt::LeftButton, {}, recent->actionGeometry(item).center());
    file->close();
}

std::vector<Way> waysToSave()
{
    return {{"Save button", [] { QTest::mouseClick(panelButton(panelHandle, "saveButton"), Qt::LeftButton); }},
            {"File > Save menu item", [] { chooseMenuItem("fileMenu", "saveAction"); }},
            {"Ctrl+S", [] { QTest::keyClick(panelWindow(panelHandle), Qt::Key_S, Qt::ControlModifier); }}};
}

std::vector<Way> waysToOpen()
{
    return {{"Open button", [] { QTest::mouseClick(panelButton(panelHandle, "openButton"), Qt::LeftButton); }},
            {"File > Open menu item", [] { chooseMenuItem("fileMenu", "openAction"); }},
            {"Ctrl+O", [] { QTest::keyClick(panelWindow(panelHandle), Qt::Key_O, Qt::ControlModifier); }}};
}

bool dropOnPanel(const QList<QUrl> &urls, QPoint at, Qt::KeyboardModifiers modifiers)
{
    QMainWindow *window = panelWindow(panelHandle);
    QWidget *target = window->childAt(at) ? window->childAt(at) : window;
    while (target && !target->acceptDrops())
        target = target->isWindow() ? nullptr : target->parentWidget();
    if (!target)
        return false;
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint local = target->mapFrom(window, at);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(local, offered, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(local, offered, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "the dropped file is copied from, never moved";
    QCoreApplication::processEvents(); // the drop is delivered once it is over
    return drop.isAccepted();
}

QPoint centreOf(QWidget *widget)
{
    return widget->mapTo(panelWindow(panelHandle), widget->rect().center());
}

void typeInto(QWidget *control, const QString &text, Qt::Key then)
{
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(control, QString(c));
            continue;
        }
        // A character beyond ASCII (the minus sign) as a keyboard layout or input method gives it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
    QTest::keyClick(control, then);
}

void wheel(QWidget *widget, int notches)
{
    wheel(widget, notches, QPointF(widget->width() / 2.0, widget->height() / 2.0));
}

void wheel(QWidget *widget, int notches, QPointF at)
{
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void clickArrow(QAbstractSpinBox *spinBox, bool up)
{
    QStyleOptionSpinBox option;
    option.initFrom(spinBox);
    const QStyle::SubControl which = up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
    option.subControls = which;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect arrow = spinBox->style()->subControlRect(QStyle::CC_SpinBox, &option, which, spinBox);
    QTest::mouseClick(spinBox, Qt::LeftButton, {}, arrow.center());
}

namespace {

// Every test starts with no settings: nothing remembered from an earlier test or from the user's own.
class FreshSettings : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo &) override { QSettings().clear(); }
};

} // namespace

QString settingsFile()
{
    return QSettings().fileName();
}

// A modal dialog no test answers would hold the suite until ctest's own limit: after a minute open it
// fails the test running, naming it, and is closed so that the test goes on to its end.
static void watchForStrayModals()
{
    static QPointer<QWidget> modal;
    static int seconds = 0;
    auto *watch = new QTimer(QApplication::instance());
    QObject::connect(watch, &QTimer::timeout, watch, [] {
        QWidget *now = QApplication::activeModalWidget();
        if (now != modal) {
            modal = now;
            seconds = 0;
            return;
        }
        if (!now || ++seconds < 60)
            return;
        ADD_FAILURE() << "a modal " << now->metaObject()->className() << " \"" << now->objectName().toStdString()
                      << "\" titled \"" << now->windowTitle().toStdString() << "\" was left open for a minute";
        seconds = 0;
        if (auto *dialog = qobject_cast<QDialog *>(now))
            dialog->reject();
        else
            now->close();
    });
    watch->start(1000);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests read the program's English texts whatever the user's language, unless a test run asks
    // for another; numbers still follow the locale.
    const QByteArray language = qgetenv("ONDAVEL_TEST_LANGUAGE");
    qputenv("LANGUAGE", language.isEmpty() ? QByteArray("en") : language);
    // The settings of this run only, in a folder of its own.
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsHome.path()));
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
    if (!InitRunTime(0, argv, 0))
        return 1;
    watchForStrayModals();
    const int result = RUN_ALL_TESTS();
    runtime::DiscardAllPanels(); // while Qt is still whole; a failed test may have left one
    return result;
}
