// The file dialog's results and its path buffer.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

#include "gui_test_support.h"

namespace {

// A 260-byte path buffer with a guard zone behind it that must stay untouched.
struct GuardedPath {
    char path[FILE_PATH_SIZE + 64];
    // Fills the path part as well, so an empty result shows that the call wrote a terminator and
    // did not just leave the buffer alone.
    GuardedPath() { std::memset(path, '#', sizeof path); }
    bool guardIntact() const
    {
        for (size_t i = FILE_PATH_SIZE; i < sizeof path; i++)
            if (path[i] != '#')
                return false;
        return true;
    }
};

// The title follows the button: Save for FILE_BUTTON_SAVE, Load for any other code.
int popup(int button, GuardedPath &buffer)
{
    return FileSelectPopup("", "*.dat", "*.dat", button == FILE_BUTTON_SAVE ? "Save Data File" : "Load Data File",
                           button, 0, 0, 1, 0, buffer.path);
}

TEST(FileSelectPopup, ReportsWhatWasChosenAndHandsBackTheFullPath)
{
    QTemporaryDir directory;
    const QString existing = directory.filePath("there.dat");
    QFile file(existing);
    // Opening for writing creates the file on disk; fresh below stays a mere name, which is what
    // separates the existing result from the new one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString fresh = directory.filePath("new.dat");

    const struct {
        const char *what;
        int button;
        // A null string stands for cancelling the dialog.
        QString answer;
        int result;
        QString path;
    } cases[] = {
        {"cancelled", FILE_BUTTON_LOAD, QString(), FILE_NONE_SELECTED, QString()},
        {"an existing file to load", FILE_BUTTON_LOAD, existing, FILE_EXISTING_SELECTED, existing},
        {"an existing file to save over", FILE_BUTTON_SAVE, existing, FILE_EXISTING_SELECTED, existing},
        {"a new name to save to", FILE_BUTTON_SAVE, fresh, FILE_NEW_SELECTED, fresh},
        {"a new name typed without its extension", FILE_BUTTON_SAVE, directory.filePath("bare"), FILE_NEW_SELECTED,
         directory.filePath("bare.dat")},
    };
    for (const auto &c : cases) {
        GuardedPath buffer;
        // The answer must be arranged before the popup call, which returns only with the dialog's
        // result.
        answerFileDialog(c.answer, true);
        EXPECT_EQ(popup(c.button, buffer), c.result) << c.what;
        // For the cancelled case the expected null QString compares equal to an empty one, so the
        // buffer must hold "".
        EXPECT_EQ(QString::fromUtf8(buffer.path), c.path) << c.what;
        EXPECT_TRUE(buffer.guardIntact()) << c.what;
    }
}

TEST(FileSelectPopup, TheDialogsButtonSaysWhatTheProgramAskedFor)
{
    const struct {
        int button;
        const char *label;
    } cases[] = {{FILE_BUTTON_LOAD, "Load"}, {FILE_BUTTON_SAVE, "Save"}, {FILE_BUTTON_OK, "OK"}};
    for (const auto &c : cases) {
        // Stays in place if no dialog opens, so that the failure message tells a missing dialog
        // from a wrong label.
        QString label = QStringLiteral("<no dialog>");
        answerFileDialog(QString(), true, nullptr, &label);
        GuardedPath buffer;
        EXPECT_EQ(FileSelectPopup("", "*.dat", "*.dat", "Data File", c.button, 0, 0, 1, 0, buffer.path),
                  FILE_NONE_SELECTED);
        EXPECT_EQ(label, c.label) << "not the dialog the program asked for (button code " << c.button << ")";
    }
}

TEST(FileSelectPopup, APathLongerThanTheBufferIsRefusedNotCut)
{
    QTemporaryDir directory;
    // The long directory takes up much of the path, so the file name itself stays below the usual
    // limit of 255 bytes for one name.
    const QString deep = directory.filePath(QString(150, 'd'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const struct {
        int length; // bytes of the whole path
        // The terminating NUL needs a byte too: 259 bytes and the NUL just fill a 260-byte buffer,
        // while 260 no longer fit.
        int result;
    } cases[] = {{259, FILE_NEW_SELECTED}, {260, RT_ERR_PATH_TOO_LONG}, {300, RT_ERR_PATH_TOO_LONG}};
    for (const auto &c : cases) {
        // The 1 is for the slash, and the 4 taken off below is for ".dat". With a directory of 170
        // bytes, a length of 259 gives a name of 88: 84 times 'f' and the extension.
        const int nameLength = c.length - int(QFile::encodeName(deep).size()) - 1;
        const QString path = deep + "/" + QString(nameLength - 4, 'f') + ".dat";
        // Confirms the length in encoded bytes, which is what the buffer limit counts, before the
        // result is judged.
        ASSERT_EQ(QFile::encodeName(path).size(), c.length);
        GuardedPath buffer;
        answerFileDialog(path, true);
        EXPECT_EQ(popup(FILE_BUTTON_SAVE, buffer), c.result) << c.length;
        EXPECT_TRUE(buffer.guardIntact()) << c.length;
        if (c.result > 0)
            EXPECT_EQ(QString::fromUtf8(buffer.path), path);
        else
            EXPECT_STREQ(buffer.path, "") << "nothing that could name another file";
    }
}

} // namespace

// The graph's picture formats are offered each under its own name, then every file.
TEST(FileSelectPopup, TheGraphsFormatsAreOfferedByName)
{
    QStringList filters;
    // Runs while the popup call below is waiting, so filters must outlive that call. The filters
    // are read before the dialog is cancelled, and the cancelling is why FILE_NONE_SELECTED is
    // expected.
    whenFileDialogOpens([&filters](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        answerFileDialog(QString());
    });
    GuardedPath buffer;
    EXPECT_EQ(FileSelectPopup("", "*.png", GraphExportPatterns(), "Export Graph", FILE_BUTTON_SAVE, 0, 0, 1, 0,
                              buffer.path),
              FILE_NONE_SELECTED);
    EXPECT_EQ(filters,
              QStringList({"PNG images (*.png)", "PDF documents (*.pdf)", "SVG images (*.svg)", "All files (*)"}));
}
