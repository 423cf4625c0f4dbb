// Panel files written to harm: the real executable beside each, run as a user would. Each is refused
// at once with one line that names the file, the line and what is wrong, or it works; and a file that
// it names, the canary beside it, is never opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "installed_copy.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;

void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// In every panel below, CANARY stands for the canary's full path.
const std::string &shipped()
{
    static const std::string text = readFile(PANEL_FILE);
    return text;
}

// The shipped panel with `what` on a line of its own after the line that holds `after`.
std::string shippedWith(const std::string &after, const std::string &what)
{
    std::string text = shipped();
    text.insert(text.find('\n', text.find(after)) + 1, what + "\n");
    return text;
}

std::string onWindow(const std::string &what)
{
    return shippedWith("name=\"OndavelPanel\">", what);
}

std::string inControls(const std::string &widget)
{
    return shippedWith("name=\"controlsLayout\">", "<item>" + widget + "</item>");
}

std::string shippedReplacing(const std::string &from, const std::string &to)
{
    std::string text = shipped();
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A panel with nothing but its number, and `body` inside its window; `prolog` before the top element.
std::string bare(const std::string &body, const std::string &prolog = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog
           + "<ui version=\"4.0\">\n<widget class=\"QMainWindow\" name=\"panel\">\n"
             "<property name=\"panelNumber\" stdset=\"0\"><number>1</number></property>\n"
           + body + "</widget>\n</ui>\n";
}

// Widgets w0, w1, ... each inside the one before, inside the window: w0 is the third element deep.
std::string nested(int count)
{
    std::string opening, closing;
    for (int i = 0; i < count; i++) {
        opening += "<widget class=\"QWidget\" name=\"w" + std::to_string(i) + "\">\n";
        closing += "</widget>\n";
    }
    return bare(opening + closing);
}

// Labels l0, l1, ... in a layout: l<i>'s item is element 7 + 2i of the file, the label the next.
std::string labels(int count)
{
    std::string items;
    for (int i = 0; i < count; i++)
        items += "<item><widget class=\"QLabel\" name=\"l" + std::to_string(i) + "\"/></item>\n";
    return bare("<widget class=\"QWidget\" name=\"central\">\n<layout class=\"QVBoxLayout\" name=\"layout\">\n" + items
                + "</layout>\n</widget>\n");
}

std::string titled(const std::string &title, const std::string &prolog = {})
{
    return bare("<property name=\"windowTitle\"><string>" + title + "</string></property>\n", prolog);
}

// Entities each within Qt's limit on one entity's expansion (4,096 characters), 4,000 of the largest
// in the title: 16 million characters.
std::string laughs()
{
    std::string dtd = "<!DOCTYPE ui [\n<!ENTITY a0 \"" + std::string(40, 'l') + "\">\n";
    for (int level = 1; level <= 2; level++) {
        dtd += "<!ENTITY a" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; i++)
            dtd += "&a" + std::to_string(level - 1) + ";";
        dtd += "\">\n";
    }
    std::string title;
    for (int i = 0; i < 4000; i++)
        title += "&a2;";
    return titled(title, dtd + "]>\n");
}

// A control of that class, named "hostile", among the shipped panel's controls, with one property.
std::string control(const std::string &className, const std::string &property, const std::string &value)
{
    return inControls("<widget class=\"" + className + "\" name=\"hostile\"><property name=\"" + property + "\">"
                      + value + "</property></widget>");
}

const std::string iconset = "<iconset><normaloff>CANARY</normaloff>CANARY</iconset>";
const std::string url = "<url><string>file://CANARY</string></url>";
const std::string richImage = "<string>&lt;img src=\"CANARY\"&gt;</string>";

struct PanelCase {
    const char *name;
    std::string (*text)();
    // A refused panel: its line (the line of the file that holds `at`; none without `at`) and the
    // reason. A panel that works has no reason.
    const char *at;
    const char *says;
    long long sparseSize = 0; // the file is made this large, with a hole after its text
};

void PrintTo(const PanelCase &c, std::ostream *out)
{
    *out << c.name;
}

// clang-format off
const PanelCase panelCases[] = {
    // Size, depth, number of elements, length of text: each limit, and what is just within it.
    {"Gigabyte", [] { return shipped(); }, nullptr, "is larger than 1 MiB", 1LL << 30},
    {"TwoMebibyteComment", [] { return onWindow("<!--" + std::string(2 << 20, '.') + "-->"); }, nullptr,
     "is larger than 1 MiB"},
    {"ThirtyThousandNested", [] { return nested(30000); }, nullptr, "is larger than 1 MiB"},
    {"TwentyThousandNested", [] { return nested(20000); }, "name=\"w30\"", "elements nest deeper than 32"},
    {"ThirtyTwoDeep", [] { return nested(30); }, nullptr, nullptr},
    {"TwoThousandAndOneElements", [] { return labels(998); }, "name=\"l997\"", "more than 2000 elements"},
    {"TwoThousandElements", [] { return labels(997); }, nullptr, nullptr},
    {"LongTitle", [] { return titled(std::string(4097, 't')); }, "tttt", "a text is longer than 4096 characters"},
    {"TitleAtTheLimit", [] { return titled(std::string(4096, 't')); }, nullptr, nullptr},
    {"LongName", [] { return inControls("<widget class=\"QLabel\" name=\"" + std::string(5000, 'n') + "\"/>"); },
     "nnnn", "a text is longer than 4096 characters"},
    // Entities and DTDs.
    {"BillionLaughs", laughs, "]>", "a DTD is not allowed"},
    {"ExternalEntity", [] { return titled("&c;", "<!DOCTYPE ui [<!ENTITY c SYSTEM \"CANARY\">]>\n"); }, "]>",
     "a DTD is not allowed"},
    {"ExternalDTD", [] { return titled("t", "<!DOCTYPE ui SYSTEM \"CANARY\">\n"); }, "<!DOCTYPE",
     "a DTD is not allowed"},
    {"UndeclaredEntity", [] { return titled("&c;"); }, "&c;", "Entity 'c' not declared."},
    // Classes the run-time does not bind, whatever they would read.
    {"TextBrowserSource", [] { return control("QTextBrowser", "source", url); }, "name=\"hostile\"",
     "widget class \"QTextBrowser\" is not allowed"},
    {"TextEditHtml", [] { return control("QTextEdit", "html", richImage); }, "name=\"hostile\"",
     "widget class \"QTextEdit\" is not allowed"},
    {"ToolButtonIcon", [] { return control("QToolButton", "icon", iconset); }, "name=\"hostile\"",
     "widget class \"QToolButton\" is not allowed"},
    {"QuickWidgetSource", [] { return control("QQuickWidget", "source", url); }, "name=\"hostile\"",
     "widget class \"QQuickWidget\" is not allowed"},
    {"PromotedClass",
     [] {
         std::string text = shipped();
         replaceAll(text, "GraphControl", "Viewer");
         replaceAll(text, "<extends>QWidget</extends>", "<extends>QTextBrowser</extends>");
         return text;
     },
     "class=\"Viewer\"", "widget class \"Viewer\" is not allowed"},
    {"FormLayout",
     [] { return inControls("<widget class=\"QWidget\" name=\"form\"><layout class=\"QFormLayout\" name=\"f\"/></widget>"); },
     "class=\"QFormLayout\"", "layout class \"QFormLayout\" is not allowed"},
    // Properties that name a file, on classes that would read it.
    {"LabelPixmap", [] { return control("QLabel", "pixmap", "<pixmap>CANARY</pixmap>"); }, "name=\"hostile\"",
     "property \"pixmap\" is not allowed"},
    {"ButtonIcon", [] { return control("QPushButton", "icon", iconset); }, "name=\"hostile\"",
     "property \"icon\" is not allowed"},
    {"WindowIcon", [] { return onWindow("<property name=\"windowIcon\">" + iconset + "</property>"); },
     "name=\"windowIcon\"", "property \"windowIcon\" is not allowed"},
    {"StyleSheetUrl",
     [] {
         return onWindow("<property name=\"styleSheet\"><string>QWidget { background-image: url(CANARY); }</string>"
                         "</property>");
     },
     "name=\"styleSheet\"", "property \"styleSheet\" is not allowed"},
    {"RichTextImage", [] { return control("QLabel", "text", richImage); }, "name=\"hostile\"",
     "property \"text\" holds rich text with <img>, which is not allowed"},
    {"RichToolTip", [] { return control("QPushButton", "toolTip", richImage); }, "name=\"hostile\"",
     "property \"toolTip\" holds rich text with <img>, which is not allowed"},
    {"RichTextLink",
     [] { return control("QLabel", "text", "<string>&lt;p&gt;&lt;a href=\"file://CANARY\"&gt;notes&lt;/a&gt;&lt;/p&gt;</string>"); },
     "name=\"hostile\"", "property \"text\" holds rich text with <a>, which is not allowed"},
    {"RichTextStyleUrl",
     [] {
         return control("QLabel", "toolTip",
                        "<string>&lt;p&gt;&lt;span style=\" background-image:url(CANARY);\"&gt;x&lt;/span&gt;&lt;/p&gt;</string>");
     },
     "name=\"hostile\"", "property \"toolTip\" holds rich text with the style \"background-image:url(CANARY)\", which is not allowed"},
    // A colour is a word or a number, never a url().
    {"RichTextColourUrl",
     [] { return control("QLabel", "text", "<string>&lt;p&gt;&lt;span style=\"color:url(CANARY)\"&gt;x&lt;/span&gt;&lt;/p&gt;</string>"); },
     "name=\"hostile\"", "property \"text\" holds rich text with the style \"color:url(CANARY)\", which is not allowed"},
    {"SecondCentralWidget",
     [] { return bare("<widget class=\"QWidget\" name=\"first\"/>\n<widget class=\"QWidget\" name=\"second\"/>\n"); },
     "name=\"second\"", "a main window holds one central widget"},
    {"RichTextDoctype",
     [] { return control("QLabel", "whatsThis", "<string>&lt;!DOCTYPE html SYSTEM \"CANARY\"&gt;&lt;p&gt;x&lt;/p&gt;</string>"); },
     "name=\"hostile\"", "property \"whatsThis\" holds rich text with \"<!DOCTYPE htm\", which is not allowed"},
    // Every kind of string, wherever it is shown, goes through the same rules.
    {"CStringRichImage", [] { return control("QLabel", "text", "<cstring>&lt;img src=\"CANARY\"&gt;</cstring>"); },
     "name=\"hostile\"", "property \"text\" holds rich text with <img>, which is not allowed"},
    {"TwoStrings", [] { return control("QLabel", "text", "<string>plain\n</string>" + richImage); }, "</string><string>",
     "property \"text\" holds more than one value"},
    {"NoValue", [] { return control("QLabel", "text", ""); }, "name=\"hostile\"", "property \"text\" holds no value"},
    {"IdBasedTranslation", [] { return shippedReplacing("<ui version=\"4.0\">", "<ui version=\"4.0\" idbasedtr=\"true\">"); },
     "idbasedtr", "attribute \"idbasedtr\" of \"ui\" is not allowed"},
    {"TranslationId",
     [] { return control("QLabel", "text", "<string id=\"hostile_text\">&lt;img src=\"CANARY\"&gt;</string>"); },
     "name=\"hostile\"", "attribute \"id\" of \"string\" is not allowed"},
    {"ActionTextImage",
     [] {
         return onWindow("<action name=\"hostileAction\"><property name=\"text\"><string>&lt;img src=\"CANARY\"&gt;"
                         "</string></property><property name=\"toolBarIcon\" stdset=\"0\"><string>go-home</string>"
                         "</property></action>");
     },
     "hostileAction", "property \"text\" holds rich text with <img>, which is not allowed"},
    {"ToolBarIconClimbsOut", [] { return shippedReplacing(">document-export<", ">../../../CANARY<"); }, "../../../",
     "\"../../../CANARY\" is not one of the toolbar's icons"},
    {"ToolBarIconNotOfTheList", [] { return shippedReplacing(">document-export<", ">document-open<"); }, "document-open",
     "\"document-open\" is not one of the toolbar's icons"},
    // Names are read as written: a prefix or a namespace never hides a class or a property's name.
    {"NamespacedClass",
     [] { return inControls("<widget class=\"QLabel\" x:class=\"QTextBrowser\" xmlns:x=\"urn:x\" name=\"hostile\"/>"); },
     "name=\"hostile\"", "namespaces are not allowed"},
    {"NamespacedPropertyName",
     [] {
         return inControls("<widget class=\"QLabel\" name=\"hostile\"><property xmlns:x=\"urn:x\" name=\"statusTip\" "
                           "x:name=\"source\"><string>CANARY</string></property></widget>");
     },
     "name=\"hostile\"", "namespaces are not allowed"},
    {"NamespacedStyleSheet",
     [] {
         return inControls("<widget class=\"QLabel\" name=\"hostile\"><property name=\"toolTip\" xmlns:x=\"urn:x\" "
                           "x:name=\"styleSheet\"><string>QLabel { background: url(CANARY) }</string></property></widget>");
     },
     "name=\"hostile\"", "namespaces are not allowed"},
    {"DefaultNamespace", [] { return shippedReplacing("<ui version=\"4.0\">", "<ui version=\"4.0\" xmlns=\"urn:x\">"); },
     "<ui version", "namespaces are not allowed"},
    {"OpenExternalLinks", [] { return control("QLabel", "openExternalLinks", "<bool>true</bool>"); }, "name=\"hostile\"",
     "property \"openExternalLinks\" is not allowed"},
    {"TextOutsideAValue", [] { return onWindow("source CANARY<!---->"); }, "source /",
     "text is not allowed in \"widget\""},
    // Fonts, within bounds; a value must fit the property it is given to.
    {"HugeFont", [] { return control("QLabel", "font", "<font><pointsize>100000</pointsize></font>"); }, "name=\"hostile\"",
     "\"100000\" is not a whole number from 1 to 100"},
    {"FontOnAText", [] { return control("QLabel", "text", "<font><bold>true</bold></font>"); }, "name=\"hostile\"",
     "property \"text\" cannot hold a font"},
    {"HugeGridRow",
     [] {
         return inControls("<widget class=\"QWidget\" name=\"hostile\"><layout class=\"QGridLayout\" name=\"g\"><item "
                           "row=\"2000000000\" column=\"0\"><widget class=\"QLabel\" name=\"l\"/></item></layout></widget>");
     },
     "name=\"hostile\"", "\"2000000000\" is not a whole number from 0 to 255"},
    {"UnknownMenuEntry", [] { return shippedReplacing("<addaction name=\"aboutAction\"/>", "<addaction name=\"nothing\"/>"); },
     "name=\"nothing\"", "there is no action or menu \"nothing\""},
    {"UrlValue", [] { return control("QLabel", "text", url); }, "name=\"hostile\"",
     "element \"url\" is not allowed here"},
    {"PixmapValue", [] { return control("QLabel", "text", "<pixmap>CANARY</pixmap>"); }, "name=\"hostile\"",
     "element \"pixmap\" is not allowed here"},
    {"ResourceFile", [] { return shippedReplacing("<resources/>", "<resources><include location=\"CANARY\"/></resources>"); },
     "<include", "element \"include\" is not allowed here"},
    // A connection reaches a function that is not a callback.
    {"SignalConnection",
     [] {
         return shippedReplacing("<connections/>", "<connections><connection><sender>exitButton</sender>"
                                                   "<signal>clicked()</signal><receiver>OndavelPanel</receiver>"
                                                   "<slot>close()</slot></connection></connections>");
     },
     "<connection>", "element \"connection\" is not allowed here"},
    // What works: the shipped panel, and a file's name in a plain text.
    {"Shipped", [] { return shipped(); }, nullptr, nullptr},
    {"PlainTextNamingAFile", [] { return control("QLabel", "text", "<string>CANARY</string>"); }, nullptr, nullptr},
    // What Qt Designer writes for common formatting: a bold label, a font, a tooltip from its rich-text
    // editor.
    {"BoldLabel", [] { return control("QLabel", "font", "<font><bold>true</bold></font>"); }, nullptr, nullptr},
    {"LabelFont",
     [] {
         return control("QLabel", "font", "<font><family>DejaVu Sans</family><pointsize>14</pointsize><italic>true</italic>"
                                          "<underline>true</underline><strikeout>true</strikeout><kerning>false</kerning></font>");
     },
     nullptr, nullptr},
    {"DesignerSave", [] { return readFile(FIXTURE_DIR "/designer_saved.uir"); }, nullptr, nullptr},
    {"DesignerRichToolTip",
     [] {
         return control("QPushButton", "toolTip",
                        "<string>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Some &lt;span style=&quot; font-weight:700;&quot;"
                        "&gt;bold&lt;/span&gt; &lt;span style=&quot; font-style:italic;&quot;&gt;it&lt;/span&gt; &lt;span "
                        "style=&quot; text-decoration: underline;&quot;&gt;u&lt;/span&gt; &lt;span style=&quot; "
                        "font-size:14pt; color:#ff0000;&quot;&gt;red&lt;/span&gt;&lt;br/&gt;CANARY&lt;/p&gt;&lt;/body&gt;"
                        "&lt;/html&gt;</string>");
     },
     nullptr, nullptr},
};
// clang-format on

int lineOf(const std::string &text, const std::string &what)
{
    const size_t at = text.find(what);
    return at == std::string::npos ? 0 : int(std::count(text.begin(), text.begin() + long(at), '\n')) + 1;
}

class HostilePanel : public testing::TestWithParam<PanelCase>
{
};

TEST_P(HostilePanel, IsRefusedAtOnceSayingWhereOrWorksAndNeverOpensAFileItNames)
{
    const PanelCase &c = GetParam();
    InstalledCopy copy;
    const std::string canary = copy.path("bin/canary.png");
    std::string text = c.text();
    replaceAll(text, "CANARY", canary);
    ASSERT_TRUE(copy.install(text));
    const std::string panel = copy.panelFile();
    if (c.sparseSize)
        ASSERT_EQ(truncate(panel.c_str(), c.sparseSize), 0);
    writeFile(canary, "not an image\n");

    OpenWatch canaryOpens(canary);
    ASSERT_TRUE(canaryOpens.watching) << "inotify";
    const std::unique_ptr<ChildProcess> started = copy.start({"QT_QPA_PLATFORM=offscreen"});
    ASSERT_TRUE(started->started());
    ChildProcess &run = *started;
    // A refused panel ends the program at once; the limit only keeps a failing run from hanging.
    const bool ended = run.waitFor(c.says ? 10s : 2s);
    if (c.says) {
        EXPECT_TRUE(ended) << "still running after 10 s";
        EXPECT_TRUE(ended && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 255) << run.describe();
        const std::string where = c.at ? " line " + std::to_string(lineOf(text, c.at)) + ": " : " ";
        std::string says = c.says;
        replaceAll(says, "CANARY", canary);
        EXPECT_EQ(copy.errors(), "ondavel: " + panel + where + says + "\n");
    } else {
        EXPECT_FALSE(ended) << "ended by itself: " << run.describe();
        EXPECT_EQ(copy.errors().find("ondavel:"), std::string::npos) << copy.errors();
    }
    EXPECT_FALSE(canaryOpens.opened()) << "the program opened " << canary;
}

std::string caseName(const testing::TestParamInfo<PanelCase> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Program, HostilePanel, testing::ValuesIn(panelCases), caseName);

} // namespace
