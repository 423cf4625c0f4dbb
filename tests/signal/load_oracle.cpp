#include "load_oracle.h"

#include <locale.h>
#include <stdlib.h>
#include <string.h>

#include "waveform.h"

namespace {

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The whole of token as a number, as strtod reads it in the C locale whatever the process's locale.
bool cNumber(const std::string &token, double *value)
{
    char *stop = nullptr;
#ifdef _WIN32
    // mingw's strtod reads the thread's locale, and a per-thread one is the C run-time's own form.
    const int perThread = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const std::string previous = setlocale(LC_NUMERIC, nullptr);
    setlocale(LC_NUMERIC, "C");
    *value = strtod(token.c_str(), &stop);
    setlocale(LC_NUMERIC, previous.c_str());
    _configthreadlocale(perThread);
#else
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    *value = strtod_l(token.c_str(), &stop, c);
#endif
    return stop == token.c_str() + token.size(); // a NUL byte inside the token stops strtod early too
}

} // namespace

ExpectedLoad expectedLoad(const std::string &bytes)
{
    ExpectedLoad expected;
    // Read as if the file ended at its first NUL byte: reaching that end means the file is no text.
    size_t nul = bytes.find('\0');
    size_t size = nul == std::string::npos ? bytes.size() : nul; // where reading ends
    const auto notText = [&] {
        expected.loads = false;
        expected.values.clear();
        expected.nulOffset = (long long)nul;
        return expected;
    };
    size_t at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    size_t lastSampleEnd = 0;
    bool lineStart = true; // nothing but white space since the start of the line
    long line = 1;
    for (;;) {
        while (at < size && isSpace((unsigned char)bytes[at])) {
            if (bytes[at] == '\n') {
                line++;
                lineStart = true;
            }
            at++;
        }
        if (at == size)
            break;
        if (bytes[at] == '#' && lineStart) {
            while (at < size && bytes[at] != '\n')
                at++;
            continue;
        }
        const bool full = expected.values.size() == SAMPLE_COUNT;
        lineStart = false;
        size_t end = at;
        while (end < size && !isSpace((unsigned char)bytes[end]))
            end++;
        const std::string token = bytes.substr(at, end - at);
        // A token cut by the NUL is not taken, unless it is too long already.
        if (end == size && size == nul && token.size() <= DATA_FILE_TOKEN_MAX)
            return notText();
        double value = 0;
        const bool number = token.size() <= DATA_FILE_TOKEN_MAX && cNumber(token, &value);
        if (!number && !full) {
            expected.loads = false;
            expected.values.clear();
            expected.badLine = line;
            expected.badToken = token;
            return expected;
        }
        if (!number) {
            expected.summary.badLine = line;
            break;
        }
        if (full)
            expected.summary.beyond++;
        else
            expected.values.push_back(value);
        if (!full && expected.values.size() == SAMPLE_COUNT) {
            lastSampleEnd = end;
            // Past the last sample the reader reads DATA_FILE_REST_READ_MAX bytes and no more.
            if (size > lastSampleEnd + DATA_FILE_REST_READ_MAX) {
                size = lastSampleEnd + DATA_FILE_REST_READ_MAX;
                nul = std::string::npos; // if there is one, it is not reached
            }
        }
        at = end;
    }
    if (at == size && size == nul)
        return notText();
    expected.summary.count = int(expected.values.size());
    expected.restBeyondReach = expected.summary.count == SAMPLE_COUNT
                               && bytes.size() - lastSampleEnd > DATA_FILE_REST_READ_MAX;
    return expected;
}

std::string ExpectedLoad::report(const std::string &path) const
{
    char text[DATA_FILE_REPORT_SIZE];
    if (nulOffset >= 0)
        Format_Not_Text_Report(text, sizeof text, path.c_str(), nulOffset);
    else if (loads)
        Format_Load_Report(text, sizeof text, path.c_str(), &summary);
    else
        Format_Bad_Token_Report(text, sizeof text, path.c_str(), badLine, badToken.data(), badToken.size());
    return text;
}
