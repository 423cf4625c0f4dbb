// What a load of a file of given bytes must do, worked out on the file's own terms apart from the
// reader: after an optional UTF-8 byte-order mark, white-space-separated tokens, each wholly a number
// as strtod reads it in the C locale and at most DATA_FILE_TOKEN_MAX bytes long; a line whose first
// non-blank byte is '#' is a comment. The first SAMPLE_COUNT numbers are loaded; past them the rest is
// counted up to the first token that is no number. A NUL byte reached on the way means no text. Shared by the data-file
// tests and the fuzz targets.
#pragma once

#include <string>
#include <vector>

#include "data_file.h"

struct ExpectedLoad {
    bool loads = true;          // false: a token before the last sample is no number, nothing changes
    std::vector<double> values; // the first SAMPLE_COUNT numbers at most, when it loads
    Load_Summary summary = {};  // when it loads
    long badLine = 0;           // when it does not: the line of the token that is no number
    std::string badToken;       // and the token
    long long nulOffset = -1;   // when it does not for a NUL byte reached: its offset
    // The part after the last sample is longer than the load reads: how much of it is counted then
    // depends on how the reader reads, and the oracle does not say.
    bool restBeyondReach = false;

    // The report the load of a file of these bytes at path gives.
    std::string report(const std::string &path) const;
};

ExpectedLoad expectedLoad(const std::string &bytes);
