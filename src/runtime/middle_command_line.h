// The command line: `ondavel [FILE]`, --help and --version, read before any display is reached.
#pragma once

namespace runtime {

// False, with usage on standard error, when it is not one the program takes; --help and --version
// end the process. A FILE it names goes to the first panel shown once the event loop runs
// (DeliverCommandLineFile, called as it starts).
bool ReadCommandLine(char **argv);
void DeliverCommandLineFile();

} // namespace runtime
