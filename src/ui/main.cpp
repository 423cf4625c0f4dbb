// The program's entry, the graph refresh and the status line's account of the signal.
#include <math.h>
#include <stdio.h>

#include "compare.h"
#include "data_file.h"
#include "panel_runtime.h"
#include "waveform.h"

#include "ondavel_panel.h"

int panelHandle;
int plotHandle;
struct Reference reference;
double compareAtol = COMPARE_ATOL_DEFAULT, compareRtol = COMPARE_RTOL_DEFAULT;
static int referencePlotHandle; // the reference's plot; 0 while none is drawn

int main(int argc, char *argv[])
{
    (void)argc;
    Translate_Text = TranslatedText; // the data files' reports in the user's language too
    T = 250.0;
    Amp = 1.0;
    chkNoise = 0;
    int batch;
    if (!Check_Command_Line(argv, &batch))
        return -1;
    if (batch)
        return Run_Batch();
    if (InitRunTime(0, argv, 0) == 0)
        return -1;
    panelHandle = LoadPanel(0, "Ondavel.uir", PANEL);
    if (panelHandle < 0)
        return -1;
    DisplayPanel(panelHandle);
    reference.count = 0;
    referencePlotHandle = 0;

    Generate_sin_data();
    Refresh_Graph();
    Describe_Signal();
    RegisterUndoMemory(panelHandle, &reference, sizeof reference);
    StartUndoHistory(panelHandle, data, SAMPLE_COUNT);

    RunUserInterface();
    DiscardPanel(panelHandle);
    return 0;
}

void Refresh_Graph(void)
{
    if (plotHandle != 0)
        DeleteGraphPlot(panelHandle, PANEL_GRAPH, plotHandle, 1);
    plotHandle = PlotY(panelHandle, PANEL_GRAPH, data, SAMPLE_COUNT, DATA_DOUBLE, PLOT_THIN_LINE, POINT_EMPTY_SQUARE,
                       LINE_SOLID, 1, COLOUR_RED);
}

// A number as the window writes it, a negative one with the minus sign (U+2212) rather than a hyphen.
static void Write_Number(char *text, size_t size, double value)
{
    snprintf(text, size, "%s%g", value < 0 ? "\xE2\x88\x92" : "", fabs(value));
}

void Refresh_Comparison(void)
{
    if (referencePlotHandle != 0)
        DeleteGraphPlot(panelHandle, PANEL_GRAPH, referencePlotHandle, 1);
    referencePlotHandle = 0;
    if (reference.count == 0) {
        SetPlotName(panelHandle, PANEL_GRAPH, plotHandle, "");
        MarkPlotSamples(panelHandle, PANEL_GRAPH, plotHandle, NULL, 0, COLOUR_AMBER, "");
        return;
    }
    referencePlotHandle = PlotY(panelHandle, PANEL_GRAPH, reference.values, reference.count, DATA_DOUBLE,
                                PLOT_THIN_LINE, POINT_EMPTY_SQUARE, LINE_DASH, 1, COLOUR_TEAL);
    SetReferencePlot(panelHandle, PANEL_GRAPH, referencePlotHandle);
    char name[FILE_PATH_SIZE + 64];
    snprintf(name, sizeof name, TranslatedText("Program", "Reference: %s"), reference.name);
    SetPlotName(panelHandle, PANEL_GRAPH, referencePlotHandle, name);
    SetPlotName(panelHandle, PANEL_GRAPH, plotHandle, TranslatedText("Program", "Signal"));

    static int beyond[SAMPLE_COUNT];
    int marked = Samples_Beyond_Tolerance(data, SAMPLE_COUNT, reference.values, reference.count, compareAtol,
                                          compareRtol, beyond);
    MarkPlotSamples(panelHandle, PANEL_GRAPH, plotHandle, beyond, marked, COLOUR_AMBER,
                    TranslatedText("Program", "Beyond tolerance"));

    struct Comparison comparison;
    Compare_Buffers(data, SAMPLE_COUNT, reference.values, reference.count, compareAtol, compareRtol, &comparison);
    char summary[512];
    Format_Comparison(summary, sizeof summary, &comparison);
    SetPanelStatusText(panelHandle, summary);
}

void Describe_Signal(void)
{
    char text[160], period[40], amplitude[40];
    Write_Number(period, sizeof period, T);
    Write_Number(amplitude, sizeof amplitude, Amp);
    snprintf(text, sizeof text, TranslatedText("Program", "Sine: period %s, amplitude %s, noise %s"), period, amplitude,
             chkNoise ? TranslatedText("Program", "on") : TranslatedText("Program", "off"));
    SetPanelStatusText(panelHandle, text);
}
