// WAV files made by libsndfile, in memory, so that they are saved as every other file is.
// The library is opened at the first WAV export, not linked: linked, it and the codecs it brings were
// loaded and relocated at every start for an export most runs never make.
#include <string.h>

#include <sndfile.h>

#include "data_export.h"
#include "file_platform.h"

namespace {

struct Memory {
    char *bytes;
    size_t size, length, at;
};

sf_count_t memoryLength(void *user)
{
    return (sf_count_t) static_cast<Memory *>(user)->length;
}

sf_count_t memorySeek(sf_count_t offset, int whence, void *user)
{
    Memory *m = static_cast<Memory *>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (sf_count_t)m->at : (sf_count_t)m->length;
    if (base + offset < 0 || base + offset > (sf_count_t)m->size)
        return -1;
    m->at = (size_t)(base + offset);
    return (sf_count_t)m->at;
}

sf_count_t memoryRead(void *into, sf_count_t count, void *user)
{
    Memory *m = static_cast<Memory *>(user);
    size_t n = m->at < m->length ? m->length - m->at : 0;
    if ((size_t)count < n)
        n = (size_t)count;
    memcpy(into, m->bytes + m->at, n);
    m->at += n;
    return (sf_count_t)n;
}

sf_count_t memoryWrite(const void *from, sf_count_t count, void *user)
{
    Memory *m = static_cast<Memory *>(user);
    size_t n = m->at < m->size ? m->size - m->at : 0;
    if ((size_t)count < n)
        n = (size_t)count;
    memcpy(m->bytes + m->at, from, n);
    m->at += n;
    if (m->at > m->length)
        m->length = m->at;
    return (sf_count_t)n;
}

sf_count_t memoryTell(void *user)
{
    return (sf_count_t) static_cast<Memory *>(user)->at;
}

// The three calls an export makes, from the library opened once; all null where it is not installed.
struct Sndfile {
    decltype(&sf_open_virtual) open;
    decltype(&sf_write_double) write;
    decltype(&sf_close) close;
};

const Sndfile &Library()
{
    static const Sndfile library = [] {
        Sndfile found = {};
        void *handle = Platform_Open_Library("libsndfile.so.1");
        if (!handle)
            return found;
        found.open = reinterpret_cast<decltype(&sf_open_virtual)>(Platform_Library_Function(handle, "sf_open_virtual"));
        found.write = reinterpret_cast<decltype(&sf_write_double)>(Platform_Library_Function(handle, "sf_write_double"));
        found.close = reinterpret_cast<decltype(&sf_close)>(Platform_Library_Function(handle, "sf_close"));
        if (!found.open || !found.write || !found.close)
            found = {};
        return found; // kept open for the rest of the run
    }();
    return library;
}

// libsndfile writes a float file's format chunk in 16 bytes, as for integer samples; a format other
// than integers ends that chunk in the size of its extension (cbSize, here 0), and readers that expect
// it (sox) warn of a broken header on every read. The two bytes go in after the 16, the rest moved up.
bool AddFormatExtensionSize(Memory &m)
{
    const auto word = [&m](size_t at) {
        return (unsigned)(unsigned char)m.bytes[at] | (unsigned)(unsigned char)m.bytes[at + 1] << 8;
    };
    const auto setWord = [&m](size_t at, unsigned value) {
        m.bytes[at] = (char)(value & 0xFF);
        m.bytes[at + 1] = (char)(value >> 8 & 0xFF);
    };
    const size_t fmt = 12, extension = fmt + 8 + 16;
    if (m.length < extension || memcmp(m.bytes + fmt, "fmt \x10\0\0\0", 8) != 0 || word(fmt + 8) != 3)
        return true; // already complete, or not floats
    if (m.length + 2 > m.size)
        return false;
    memmove(m.bytes + extension + 2, m.bytes + extension, m.length - extension);
    setWord(extension, 0);
    setWord(fmt + 4, 18);
    m.length += 2;
    const unsigned long riff = (unsigned long)m.length - 8;
    setWord(4, riff & 0xFFFF);
    setWord(6, riff >> 16 & 0xFFFF);
    return true;
}

} // namespace

const char *Format_Wav(const double *samples, int count, int rate, char *out, size_t size, size_t *length)
{
    Memory memory = {out, size, 0, 0};
    SF_VIRTUAL_IO io = {memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    const Sndfile &sndfile = Library();
    if (!sndfile.open)
        return "libsndfile, which makes WAV files, is not installed";
    SNDFILE *file = sndfile.open(&io, SFM_WRITE, &info, &memory);
    if (!file)
        return "the WAV file could not be made";
    const sf_count_t written = sndfile.write(file, samples, count);
    const int closed = sndfile.close(file);
    if (written != count || closed != 0 || !AddFormatExtensionSize(memory))
        return "the WAV file could not be made";
    *length = memory.length;
    return nullptr;
}
