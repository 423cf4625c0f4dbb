// The command line: one table of options, the program's and the run-time's, from which --help is
// printed. Plain C++ and the C library only, so that --help, --version and a program's batch use need
// neither Qt nor a display.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <map>
#include <string>
#include <vector>

#include "front/options.h"
#include "panel_runtime.h"

namespace runtime {

namespace {

// The program's options, as last given; and what the last reading found.
const CommandLineOption *programOptions = nullptr;
// Keyed by the name without its dashes, with the values in the order given. An option that takes
// no value is stored with one empty string, so being present and having a value stay distinct. The
// pointers GetCommandLineOptionAt hands out point into these strings and die when the next
// ReadOptions clears the map.
std::map<std::string, std::vector<std::string>> optionValues;
std::string fileGiven;
// Indexes into argv, ascending; an option whose value stands apart has both places listed, one
// after the other.
std::vector<int> qtArgumentPlaces;

// The run-time's own, listed after the program's.
const CommandLineOption ownOptions[] = {
    {"help", nullptr, QT_TRANSLATE_NOOP("CommandLine", "show this help and exit")},
    {"version", nullptr, QT_TRANSLATE_NOOP("CommandLine", "show the version and exit")},
    {nullptr, nullptr, nullptr},
};

std::string Translated(const char *context, const char *text)
{
    return TranslatedText(context, text);
}

// Characters, not bytes, of UTF-8 text: the columns it takes.
size_t Characters(const std::string &text)
{
    // A UTF-8 continuation byte has the form 10xxxxxx and is skipped, so "é" (C3 A9) counts once.
    // Padding by bytes would shift the help column in translated lines.
    size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

// The usage, in the user's language.
std::string Usage()
{
    std::string text = Filled(TranslatedText("CommandLine", "Usage: %1 [OPTION]... [FILE]"), {APPLICATION_DESKTOP_NAME})
                       + '\n' + Translated("Application", APPLICATION_DESCRIPTION) + "\n\n";
    auto line = [&text](const std::string &left, const char *help) {
        // The help text starts at column 22: two spaces, the left part padded to 18, two more.
        // "--help" has 6 characters and so gets 12 spaces of padding. A left part over 18
        // characters keeps its own line, and the help goes below it behind 22 spaces.
        const size_t width = Characters(left);
        text += "  " + left + std::string(width < 18 ? 18 - width : 0, ' ')
                + (width > 18 ? "\n" + std::string(22, ' ') : std::string("  ")) + Translated("CommandLine", help)
                + '\n';
    };
    line(Translated("CommandLine", "FILE"),
         QT_TRANSLATE_NOOP("CommandLine",
                           "a data file or a table to load once the signal is shown, as File > Open does"));
    for (const CommandLineOption *tables[] = {programOptions, ownOptions}; const CommandLineOption *table : tables)
        for (const CommandLineOption *o = table; o && o->name; o++)
            line(std::string("--") + o->name + (o->valueName ? ' ' + Translated("CommandLine", o->valueName) : ""),
                 o->help);
    // The row that ends the program's table has no name but may carry a help text, which is
    // printed as a closing paragraph after both tables.
    const CommandLineOption *last = programOptions;
    while (last && last->name)
        last++;
    if (last && last->help)
        text += '\n' + Translated("CommandLine", last->help) + '\n';
    text += '\n'
            + Translated("CommandLine",
                         "Qt's own options (-platform NAME, -display NAME, -style NAME, ...) are taken as well.")
            + '\n';
    return text;
}

// Qt's own options, which QApplication takes out of the arguments later; those in the first list take
// a value.
const char *const qtOptionsWithValue[] = {"platform",
                                          "platformpluginpath",
                                          "platformtheme",
                                          "plugin",
                                          "display",
                                          "geometry",
                                          "qwindowgeometry",
                                          "qwindowicon",
                                          "qwindowtitle",
                                          "style",
                                          "stylesheet",
                                          "session",
                                          "name",
                                          "title",
                                          "visual",
                                          nullptr};
// These are matched by name alone and never use up the argument after them.
const char *const qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", nullptr};

bool Listed(const char *const *names, const std::string &name)
{
    for (; *names; names++)
        if (name == *names)
            return true;
    return false;
}

// A null table is an empty one, which is how a program without options is read. The match is
// exact; abbreviations are not accepted.
const CommandLineOption *FindOption(const CommandLineOption *table, const std::string &name)
{
    for (const CommandLineOption *o = table; o && o->name; o++)
        if (name == o->name)
            return o;
    return nullptr;
}

// The length of the UTF-8 character at p (before end), and its code point; 0 when it is no UTF-8
// (a stray byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
size_t Utf8Character(const unsigned char *p, const unsigned char *end, unsigned long *code)
{
    const unsigned char c = *p;
    // The first byte gives the length. ASCII also yields 0 here, so the caller must deal with it
    // first; 0x80 to 0xC1 are continuation bytes or could only begin an overlong form.
    const size_t size = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    // The remaining length is checked before any further byte is read, so a character cut short at
    // the end does not lead past it.
    if (size == 0 || c > 0xF4 || size_t(end - p) < size)
        return 0;
    // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 A9 this gives 3, and the loop makes it 3 << 6 | 0x29 = 0xE9.
    unsigned long value = c & (0x7F >> size);
    for (size_t i = 1; i < size; i++) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (p[i] & 0x3F);
    }
    // The smallest code point that needs each size, indexed by size. E0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong.
    const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[size] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code = value;
    return size;
}

// line for standard error: a control character, or a byte that is no UTF-8, as \xNN (a C1 control
// as \u0080 to \u009f), so that no name can move the cursor or change the terminal.
std::string EscapedLine(const std::string &line)
{
    std::string out;
    const auto hex = [&out](const char *format, unsigned long value) {
        char code[12];
        std::snprintf(code, sizeof code, format, value);
        out += code;
    };
    const auto *p = reinterpret_cast<const unsigned char *>(line.data());
    const unsigned char *end = p + line.size();
    while (p < end) {
        const unsigned char c = *p;
        // Newline and tab are among these, so the message stays on one line whatever an argument
        // contains.
        if (c < 0x20 || c == 0x7F) {
            hex("\\x%02lx", c);
            p++;
            continue;
        }
        if (c < 0x80) {
            out += char(c);
            p++;
            continue;
        }
        unsigned long code = 0;
        const size_t size = Utf8Character(p, end, &code);
        // Only the one bad byte is passed over, so reading picks up again at the next: C3 followed
        // by "A" comes out as \xc3A.
        if (size == 0) {
            hex("\\x%02lx", c);
            p++;
        } else if (code < 0xA0) {
            hex("\\u%04lx", code);
            p += size;
        } else {
            out.append(reinterpret_cast<const char *>(p), size);
            p += size;
        }
    }
    return out;
}

// One line, as for every other problem with what the command line asks.
bool Refuse(const std::string &problem)
{
    // Always returns false, so that ReadOptions can report and give up in one statement. The
    // problem may quote an argument containing "%1"; Filled does not scan inserted values again,
    // so it stays as typed.
    const std::string line = Filled(TranslatedText("CommandLine", "%1: %2 (%1 --help lists the options)"),
                                    {APPLICATION_DESKTOP_NAME, problem});
    std::fprintf(stderr, "%s\n", EscapedLine(line).c_str());
    return false;
}

// Whether a value given apart from its option is, in fact, the next option: "--period", "-platform".
// A negative number ("-5", "-.5", "-,5") is a value.
bool LooksLikeOption(const char *value)
{
    // A lone "-" is a value, as is an empty string. The cast matters because isdigit is undefined
    // for a negative char.
    return value[0] == '-' && value[1] != '\0'
           && !(std::isdigit((unsigned char)value[1]) || value[1] == '.' || value[1] == ',');
}

} // namespace

std::string Filled(const char *pattern, std::initializer_list<std::string> values)
{
    std::string out;
    for (const char *p = pattern; *p; p++) {
        // One digit only, so "%12" is %1 followed by "2". A number with no value to match is
        // copied as it stands.
        const size_t number = p[0] == '%' && p[1] >= '1' && p[1] <= '9' ? size_t(p[1] - '0') : 0;
        if (number == 0 || number > values.size()) {
            out += *p;
            continue;
        }
        out += values.begin()[number - 1];
        p++;
    }
    return out;
}

// Earlier results are cleared first, and a refusal leaves what was read up to that point. --help
// and --version are only noted in the loop and answered after it, so a wrong argument anywhere on
// the line is refused instead.
bool ReadOptions(char **argv)
{
    optionValues.clear();
    fileGiven.clear();
    qtArgumentPlaces.clear();
    if (!argv || !argv[0])
        return true;
    bool filed = false, optionsEnded = false, help = false, version = false;
    for (int i = 1; argv[i]; i++) {
        const std::string arg = argv[i];
        // A lone "-" and an empty argument count as the FILE, as does everything after "--". The
        // flag filed is needed because an empty argument leaves fileGiven empty.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg.size() == 1) {
            if (filed)
                return Refuse(
                    Filled(TranslatedText("CommandLine", "one FILE at most: %1 and %2 were given"), {fileGiven, arg}));
            filed = true;
            fileGiven = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h")
            help = true;
        if (arg.compare(0, 2, "--") == 0) {
            const size_t equals = arg.find('=');
            // For "--period=5" the equals sign is at 8, so 6 characters from 2 on give "period".
            const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const CommandLineOption *option = FindOption(programOptions, name);
            if (!option)
                option = FindOption(ownOptions, name);
            if (option) {
                if (optionValues.count(name) && !option->repeatable)
                    return Refuse(Filled(TranslatedText("CommandLine", "option --%1 is given twice"), {name}));
                std::string value;
                if (option->valueName) {
                    const std::string valueName = Translated("CommandLine", option->valueName);
                    // A value joined with "=" is taken even if it starts with a dash; standing
                    // apart, the same text would be refused as an option.
                    if (equals != std::string::npos) {
                        value = arg.substr(equals + 1);
                    } else if (argv[i + 1] && LooksLikeOption(argv[i + 1])) {
                        return Refuse(
                            Filled(TranslatedText("CommandLine", "option --%1 needs a value (%2), not an option: %3"),
                                   {name, valueName, argv[i + 1]}));
                    } else if (argv[i + 1]) {
                        value = argv[++i];
                    }
                    // Catches "--name=", an empty next argument and an option at the end of the
                    // line alike.
                    if (value.empty())
                        return Refuse(
                            Filled(TranslatedText("CommandLine", "option --%1 needs a value (%2)"), {name, valueName}));
                } else if (equals != std::string::npos) {
                    return Refuse(Filled(TranslatedText("CommandLine", "option --%1 takes no value"), {name}));
                }
                optionValues[name].push_back(value);
                help |= name == "help";
                version |= name == "version";
                continue;
            }
        }
        if (arg == "-h")
            continue;
        // Qt takes its options with one dash or two, some as -style=NAME.
        const char *bare = arg.c_str() + (arg[1] == '-' ? 2 : 1);
        const std::string name(bare, std::strcspn(bare, "="));
        // With neither "=" nor a following argument, such an option falls through to the refusal
        // below.
        if (Listed(qtOptionsWithValue, name) && (std::strchr(bare, '=') || argv[i + 1])) {
            qtArgumentPlaces.push_back(i);
            // Stepping over the value keeps it from being read as the FILE on the next turn.
            if (!std::strchr(bare, '='))
                qtArgumentPlaces.push_back(++i);
        } else if (Listed(qtFlags, name) || name.compare(0, 13, "qmljsdebugger") == 0) {
            qtArgumentPlaces.push_back(i);
        } else {
            // The tables are searched only for two dashes, so "-help" ends here too.
            return Refuse(Filled(TranslatedText("CommandLine", "unknown option %1"), {arg}));
        }
    }
    // Help wins when both were asked for.
    if (help) {
        std::fputs(Usage().c_str(), stdout);
        std::fflush(stdout);
        std::exit(0);
    }
    if (version) {
        std::printf("%s %s\n", APPLICATION_NAME, APPLICATION_VERSION);
        std::fflush(stdout);
        std::exit(0);
    }
    return true;
}

const std::vector<int> &QtArgumentPlaces()
{
    return qtArgumentPlaces;
}

} // namespace runtime

using namespace runtime;

// The table is kept by pointer, not copied: it must outlive every later ReadOptions, which
// searches it again.
int ReadCommandLineOptions(char **argv, const CommandLineOption *options)
{
    programOptions = options;
    return ReadOptions(argv) ? 1 : 0;
}

// The first value given; for an option that takes none, an empty string when present and null when
// not.
const char *GetCommandLineOption(const char *name)
{
    return GetCommandLineOptionAt(name, 0);
}

// Counting index up from 0 until null walks through a repeatable option's values. The name is
// given without dashes and must not be null, since the lookup makes a std::string of it.
const char *GetCommandLineOptionAt(const char *name, int index)
{
    const auto found = optionValues.find(name);
    if (found == optionValues.end() || index < 0 || size_t(index) >= found->second.size())
        return nullptr;
    return found->second[size_t(index)].c_str();
}

// The pointer holds until the next ReadOptions.
const char *GetCommandLineFile(void)
{
    return fileGiven.empty() ? nullptr : fileGiven.c_str();
}

// For problems found after the reading: the text is escaped as in Refuse, but without the pointer
// to --help.
void ReportCommandLineProblem(const char *problem)
{
    std::fprintf(stderr, "%s: %s\n", APPLICATION_DESKTOP_NAME, EscapedLine(problem).c_str());
}
