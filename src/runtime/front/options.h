// The command line read without Qt: the program's options beside the run-time's own (FILE, --help,
// --version and Qt's), --help and --version answered, a problem told in one line. The program reads
// it so before it knows whether a window is wanted; the Qt run-time's command line reads it the same.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace runtime {

// Reads argv against the options ReadCommandLineOptions last gave (none: the run-time's own alone).
// False, with the problem in one line on standard error, when it is not one the program takes;
// --help and --version print and end the process.
bool ReadOptions(char **argv);
// Where Qt's own options stand in argv, as the last ReadOptions found them: Qt is given these alone.
const std::vector<int> &QtArgumentPlaces();
// The pattern with %1, %2, ... put in, in one pass, as Qt's arg() does.
std::string Filled(const char *pattern, std::initializer_list<std::string> values);

} // namespace runtime
