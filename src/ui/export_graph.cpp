// --export-graph: the window's graph drawn with no window, for a script or a CI job to keep beside a
// comparison. The one batch output that needs the run-time, so it lives apart from the batch run.
#include <stdio.h>
#include <stdlib.h>

#include "data_file.h"
#include "panel_runtime.h"

#include "ondavel_panel.h"

int Export_Graph(const char *out, int width, int height, int withReference, char **picture, size_t *length)
{
    // The panel is loaded and drawn as the window's start draws it, but never shown.
    if (InitRunTimeWithoutDisplay() == 0)
        return 0;
    panelHandle = LoadPanel(0, "Ondavel.uir", PANEL);
    if (panelHandle < 0)
        return 0;
    Refresh_Graph();
    if (withReference) {
        Copy_Compare_Reference(&reference);
        Refresh_Comparison();
    }
    const int status = DrawGraphPicture(panelHandle, PANEL_GRAPH, out, width, height, picture, length);
    DiscardPanel(panelHandle);
    if (status == 0)
        return 1;
    char problem[DATA_FILE_REPORT_SIZE];
    if (status == RT_ERR_INVALID_ARGUMENT)
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--export-graph %s: the name must end in %s"),
                 out, GraphExportFormats());
    else
        snprintf(problem, sizeof problem, TranslatedText("DataFile", "Could not export %s: %s"), out,
                 TranslatedText("CommandLine", "the graph could not be drawn"));
    ReportCommandLineProblem(problem);
    return 0;
}
