// The program's catalogue (ondavel_LANGUAGE.qm, as lrelease writes it) found where the window's Qt
// looks for it: beside the executable as the build leaves it, in the data directory beside it as
// installed, or in the data directory of the prefix configured. A catalogue is a few tagged blocks:
// a table of message hashes and offsets, sorted by hash, and the messages, each a run of tagged
// fields (context, source text, comment, the translation in UTF-16BE).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "front/catalogue.h"

#include "panel_runtime.h"

namespace runtime {

namespace {

const unsigned char catalogueMagic[16] = {0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95,
                                          0xCD, 0x21, 0x1C, 0xBF, 0x60, 0xA1, 0xBD, 0xDD};
enum Block : unsigned char { HASHES = 0x42, MESSAGES = 0x69 };
enum Field : unsigned char {
    END = 1,
    TRANSLATION = 3,
    OBSOLETE = 5,
    SOURCE_TEXT = 6,
    CONTEXT = 7,
    COMMENT = 8,
};

struct Catalogue {
    std::string bytes;
    const unsigned char *hashes = nullptr, *messages = nullptr;
    size_t hashesLength = 0, messagesLength = 0;
    std::map<size_t, std::string> decoded; // by the message's offset: what was handed out stays put
};

unsigned long Read32(const unsigned char *p)
{
    return (unsigned long)p[0] << 24 | (unsigned long)p[1] << 16 | (unsigned long)p[2] << 8 | p[3];
}

// The hash the catalogue sorts its messages by: the ELF hash of the source text and the comment.
unsigned long MessageHash(const char *text)
{
    unsigned long h = 0;
    for (const unsigned char *k = (const unsigned char *)text; *k; k++) {
        h = ((h << 4) + *k) & 0xFFFFFFFF;
        const unsigned long g = h & 0xF0000000;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    return h ? h : 1;
}

// The blocks of a catalogue's bytes; false when they are none.
bool Parse(Catalogue *catalogue)
{
    const auto *p = (const unsigned char *)catalogue->bytes.data();
    const unsigned char *end = p + catalogue->bytes.size();
    if (catalogue->bytes.size() < sizeof catalogueMagic || std::memcmp(p, catalogueMagic, sizeof catalogueMagic) != 0)
        return false;
    for (p += sizeof catalogueMagic; end - p >= 5;) {
        const unsigned char tag = p[0];
        const unsigned long length = Read32(p + 1);
        p += 5;
        if (length > (unsigned long)(end - p))
            return false;
        if (tag == HASHES) {
            catalogue->hashes = p;
            catalogue->hashesLength = length - length % 8;
        } else if (tag == MESSAGES) {
            catalogue->messages = p;
            catalogue->messagesLength = length;
        }
        p += length;
    }
    return catalogue->hashes && catalogue->messages;
}

bool ReadFile(const std::string &name, std::string *bytes)
{
    std::FILE *file = std::fopen(name.c_str(), "rb");
    if (!file)
        return false;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes->append(chunk, n);
    const bool read = !std::ferror(file);
    std::fclose(file);
    return read;
}

// The directory of the running executable, else "".
std::string ExecutableDirectory()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    path[n] = '\0';
    char *slash = std::strrchr(path, '/');
    return slash ? std::string(path, size_t(slash - path)) : std::string();
}

const char *Variable(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// A locale name's language and territory ("de_DE" of "de_DE.UTF-8@euro", "-" read as "_"); "" when
// it names no language ("C", "POSIX", a name whose language is not two or three letters).
std::string LocaleName(const std::string &entry)
{
    std::string name = entry.substr(0, entry.find_first_of(".@"));
    for (char &c : name)
        if (c == '-')
            c = '_';
    const size_t language = name.find('_');
    const size_t letters = language == std::string::npos ? name.size() : language;
    if (letters < 2 || letters > 3)
        return std::string();
    for (char c : name)
        if (!std::isalnum((unsigned char)c) && c != '_')
            return std::string();
    return name;
}

// The languages the user prefers, first first, as Qt reads them: LANGUAGE's list; else LC_ALL or
// LC_MESSAGES; else the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::vector<std::string> Languages()
{
    std::vector<std::string> entries, names;
    if (const char *list = Variable("LANGUAGE")) {
        const std::string all = list;
        for (size_t at = 0; at <= all.size();) {
            const size_t colon = all.find(':', at);
            entries.push_back(all.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
            at = colon == std::string::npos ? all.size() + 1 : colon + 1;
        }
    } else if (const char *messages = Variable("LC_ALL") ? Variable("LC_ALL") : Variable("LC_MESSAGES")) {
        entries.push_back(messages);
    }
    for (const std::string &entry : entries)
        if (const std::string name = LocaleName(entry); !name.empty())
            names.push_back(name);
    if (names.empty()) {
        const char *fallback = Variable("LC_ALL");
        if (!fallback)
            fallback = Variable("LC_MESSAGES");
        if (!fallback)
            fallback = Variable("LANG");
        if (fallback && !LocaleName(fallback).empty())
            names.push_back(LocaleName(fallback));
    }
    return names;
}

// The catalogue for the user's languages in directory: each language's full name tried, then
// shorter ("de_DE", then "de"), as in lower case.
bool LoadFrom(const std::string &directory, const std::vector<std::string> &languages, Catalogue *catalogue)
{
    for (const std::string &language : languages) {
        std::string lower = language;
        for (char &c : lower)
            c = char(std::tolower((unsigned char)c));
        for (std::string name : {language, lower}) {
            for (;;) {
                catalogue->bytes.clear();
                if (ReadFile(directory + "/" APPLICATION_DESKTOP_NAME "_" + name + ".qm", &catalogue->bytes))
                    return Parse(catalogue);
                const size_t cut = name.rfind('_');
                if (cut == std::string::npos || cut == 0)
                    break;
                name.resize(cut);
            }
        }
    }
    return false;
}

Catalogue &ProgramCatalogue()
{
    static Catalogue *catalogue = [] {
        auto *found = new Catalogue; // lives as long as the process
        const std::string here = ExecutableDirectory();
        const std::vector<std::string> languages = Languages();
        const std::string directories[] = {here + "/translations",
                                           here + "/../share/" APPLICATION_DESKTOP_NAME "/translations",
                                           PANEL_INSTALL_DIR "/translations"};
        for (const std::string &directory : directories)
            if (!here.empty() && !languages.empty() && LoadFrom(directory, languages, found))
                break;
        return found;
    }();
    return *catalogue;
}

// Whether the field of length bytes at p holds text.
bool Holds(const unsigned char *p, unsigned long length, const char *text)
{
    const size_t size = std::strlen(text);
    if (length > 0 && p[length - 1] == '\0')
        length--;
    return length == size && std::memcmp(p, text, size) == 0;
}

void PutUtf8(std::string *out, unsigned long code)
{
    if (code < 0x80) {
        *out += char(code);
    } else if (code < 0x800) {
        *out += char(0xC0 | code >> 6);
        *out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += char(0xE0 | code >> 12);
        *out += char(0x80 | (code >> 6 & 0x3F));
        *out += char(0x80 | (code & 0x3F));
    } else {
        *out += char(0xF0 | code >> 18);
        *out += char(0x80 | (code >> 12 & 0x3F));
        *out += char(0x80 | (code >> 6 & 0x3F));
        *out += char(0x80 | (code & 0x3F));
    }
}

std::string FromUtf16(const unsigned char *p, unsigned long length)
{
    std::string out;
    for (unsigned long i = 0; i + 1 < length; i += 2) {
        unsigned long code = (unsigned long)p[i] << 8 | p[i + 1];
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < length) {
            const unsigned long low = (unsigned long)p[i + 2] << 8 | p[i + 3];
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        PutUtf8(&out, code);
    }
    return out;
}

// The message at offset, when it is the one of context and text with no comment: its translation.
const char *MessageAt(Catalogue &catalogue, size_t offset, const char *context, const char *text)
{
    const unsigned char *p = catalogue.messages + offset;
    const unsigned char *end = catalogue.messages + catalogue.messagesLength;
    const unsigned char *translation = nullptr;
    unsigned long translationLength = 0;
    while (p < end && *p != END) {
        const unsigned char tag = *p++;
        if (tag == OBSOLETE) {
            p += 4;
            continue;
        }
        if (end - p < 4)
            return nullptr;
        const unsigned long length = Read32(p);
        p += 4;
        if (tag == TRANSLATION && length == 0xFFFFFFFF)
            continue; // none
        if (length > (unsigned long)(end - p))
            return nullptr;
        bool matches = true;
        if (tag == TRANSLATION) {
            if (!translation) {
                translation = p;
                translationLength = length;
            }
        } else if (tag == SOURCE_TEXT) {
            matches = Holds(p, length, text);
        } else if (tag == CONTEXT) {
            matches = Holds(p, length, context);
        } else if (tag == COMMENT) {
            matches = Holds(p, length, "");
        } else {
            matches = false; // a field this reader does not know
        }
        if (!matches)
            return nullptr;
        p += length;
    }
    if (!translation || translationLength == 0 || translationLength % 2 != 0)
        return nullptr;
    auto found = catalogue.decoded.find(offset);
    if (found == catalogue.decoded.end())
        found = catalogue.decoded.emplace(offset, FromUtf16(translation, translationLength)).first;
    return found->second.c_str();
}

// The length of the printf conversion at p ('%' there), 0 when none begins there.
size_t ConversionAt(const char *p)
{
    const char *q = p + 1;
    while (*q && std::strchr("-+ #0", *q))
        q++;
    while ((*q >= '0' && *q <= '9') || *q == '*')
        q++;
    if (*q == '.' && ((q[1] >= '0' && q[1] <= '9') || q[1] == '*'))
        for (q++; (*q >= '0' && *q <= '9') || *q == '*';)
            q++;
    if ((q[0] == 'h' && q[1] == 'h') || (q[0] == 'l' && q[1] == 'l'))
        q += 2;
    else if (*q && std::strchr("hlLzjt", *q))
        q++;
    return *q && std::strchr("diouxXeEfFgGaAcspn%", *q) ? size_t(q + 1 - p) : 0;
}

std::vector<std::string> Conversions(const char *format)
{
    std::vector<std::string> found;
    for (const char *p = format; (p = std::strchr(p, '%'));) {
        const size_t length = ConversionAt(p);
        if (length == 0) {
            p++;
            continue;
        }
        found.emplace_back(p, length);
        p += length;
    }
    return found;
}

} // namespace

const char *CatalogueText(const char *context, const char *text)
{
    Catalogue &catalogue = ProgramCatalogue();
    if (!catalogue.hashes || !text)
        return nullptr;
    if (!context)
        context = "";
    const unsigned long hash = MessageHash(text);
    // The first entry of that hash, by halves; then each entry of it in turn.
    size_t low = 0, high = catalogue.hashesLength / 8;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (Read32(catalogue.hashes + middle * 8) < hash)
            low = middle + 1;
        else
            high = middle;
    }
    for (size_t i = low; i < catalogue.hashesLength / 8 && Read32(catalogue.hashes + i * 8) == hash; i++) {
        const size_t offset = Read32(catalogue.hashes + i * 8 + 4);
        if (offset >= catalogue.messagesLength)
            continue;
        if (const char *translation = MessageAt(catalogue, offset, context, text))
            return translation;
    }
    return nullptr;
}

bool SameConversions(const char *format, const char *other)
{
    return Conversions(format) == Conversions(other);
}

} // namespace runtime

const char *ProgramDirectory(void)
{
    static const std::string directory = runtime::ExecutableDirectory();
    return directory.c_str();
}
