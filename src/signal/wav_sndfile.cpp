// WAV files made by libsndfile, in memory, so that they are saved as every other file is.
#include <string.h>

#include <sndfile.h>

#include "data_export.h"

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

} // namespace

const char *Format_Wav(const double *samples, int count, int rate, char *out, size_t size, size_t *length)
{
    Memory memory = {out, size, 0, 0};
    SF_VIRTUAL_IO io = {memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE *file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (!file)
        return "the WAV file could not be made";
    const sf_count_t written = sf_write_double(file, samples, count);
    const int closed = sf_close(file);
    if (written != count || closed != 0)
        return "the WAV file could not be made";
    *length = memory.length;
    return nullptr;
}
