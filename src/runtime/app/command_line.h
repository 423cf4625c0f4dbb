// The command line: the program's table of options beside the run-time's own (FILE, --help,
// --version and Qt's), read before any display is reached.
#pragma once

struct CommandLineOption;

namespace runtime {

// Reads argv against the options ReadCommandLineOptions last gave (none: the run-time's own alone).
// False, with the problem in one line on standard error, when it is not one the program takes;
// --help and --version print and end the process. A FILE it names goes to the first panel shown once
// the event loop runs (DeliverCommandLineFile, called as it starts).
bool ReadArguments(char **argv);
void DeliverCommandLineFile();
// argv as Qt is to see it, from the last ReadArguments: the program's name and Qt's own options, never
// FILE, the program's options or anything after "--". Null-ended, kept until the next call.
char **ArgumentsForQt(char **argv);

} // namespace runtime
