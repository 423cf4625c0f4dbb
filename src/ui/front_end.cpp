// The program as installed: its command line read and a batch run made with the signal's code alone,
// no Qt loaded; the window's code, a library beside it (window_entry.cpp), loaded only when a window
// is wanted or an option draws with Qt. A script's save costs what the save does.
#include <dlfcn.h>
#include <stdio.h>

#include "data_file.h"
#include "panel_runtime.h"

#include "ondavel_panel.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DEEP_BINDING 0
#else
#define DEEP_BINDING RTLD_DEEPBIND
#endif

// The batch options that draw with Qt: a run naming one is the window library's to make.
static const char *const drawingOptions[] = {"export-graph"};

// Loads the window's library and hands it the whole command line, which it reads again: its exit
// status, or -1 said on standard error when it cannot be loaded. The library is named by its full
// path, where the RUNPATH says it is (beside the program in the build, in the program's own folder
// when installed): a sanitizer's dlopen searches its own library's paths, not the program's.
static int Open_Window(int argc, char *argv[])
{
    // Calls bound when first made, as at a program's start: RTLD_NOW would bind every call of every
    // Qt library at once. Local, so that its names never meet the program's own copies; and each
    // library it brings finds names in its own libraries first, as a program linked to them does,
    // not after searching this program's (3 M instructions more at every start). The address
    // sanitizer's run-time must come first, so there the usual order is kept.
    const char *const folders[] = {"", "/" INSTALLED_WINDOW_FOLDER};
    void *window = nullptr;
    for (const char *folder : folders) {
        char path[FILE_PATH_SIZE];
        snprintf(path, sizeof path, "%s%s/%s", ProgramDirectory(), folder, WINDOW_LIBRARY);
        window = dlopen(path, RTLD_LAZY | RTLD_LOCAL | DEEP_BINDING);
        if (window)
            break;
    }
    int (*entry)(int, char **) = window ? (int (*)(int, char **))dlsym(window, "Ondavel_Window") : nullptr;
    if (!entry) {
        const char *why = dlerror();
        char problem[DATA_FILE_REPORT_SIZE];
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "the window's code cannot be loaded: %s"),
                 why ? why : WINDOW_LIBRARY);
        ReportCommandLineProblem(problem);
        return -1;
    }
    return entry(argc, argv);
}

// A picture is drawn with Qt, by the window's library (drawingOptions above): a batch run made here
// never asks for one.
int Export_Graph(const char *, int, int, int, char **, size_t *)
{
    return 0;
}

int main(int argc, char *argv[])
{
    int batch;
    if (!Start_Command_Line(argv, &batch))
        return -1;
    int drawing = 0;
    for (const char *name : drawingOptions)
        drawing |= GetCommandLineOption(name) != nullptr;
    if (batch && !drawing)
        return Run_Batch();
    return Open_Window(argc, argv);
}
