// The window's code as a library that the program loads (front_end.cpp) when a window is wanted: its
// entry is the program's main, built as for the tests under the name program_main, and reads the
// whole command line again.
int program_main(int argc, char *argv[]);

extern "C" __attribute__((visibility("default"))) int Ondavel_Window(int argc, char *argv[])
{
    return program_main(argc, argv);
}
