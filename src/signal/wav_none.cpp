// Where libsndfile is not at hand (a cross build), WAV export says so instead.
#include "data_export.h"

const char *Format_Wav(const double *, int, int, char *, size_t, size_t *)
{
    return "this build has no WAV export (it was built without libsndfile)";
}
