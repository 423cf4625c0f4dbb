// The Measurements panel docked beside the graph and the Spectrum window: what the signal is, as an
// oscilloscope's Measure menu and a sound editor's spectrum tell it, kept up with every change.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "measure.h"
#include "panel_runtime.h"
#include "spectrum.h"
#include "waveform.h"

#include "ondavel_panel.h"

// Both handles count as loaded only when above 0: a failed LoadPanel leaves 0 or less, so the
// tests here are on the sign and not on being nonzero.
int measurementsHandle;
int spectrumHandle;
// Read afresh at each refresh, so a new rate reaches the figures in Hz only when
// Refresh_Measurements and Refresh_Spectrum run again.
int exportRate = EXPORT_RATE_DEFAULT;
static int spectrumPlot, peakPlot; // the spectrum's plots; 0 while none is drawn

// The rows of the Measurements panel, one control a column each: MEASUREMENTS_SIGNAL + row and so on.
enum { ROW_MEAN = 1, ROW_RMS, ROW_MINIMUM, ROW_MAXIMUM, ROW_PEAK_TO_PEAK, ROW_PERIOD, ROW_FREQUENCY, ROW_SNR };

// Whether a panel is loaded and shown.
static int Shown(int panel)
{
    // The order of the tests matters: a handle of 0 or less never reaches GetPanelAttribute, and a
    // failed query counts as not shown.
    int visible = 0;
    return panel > 0 && GetPanelAttribute(panel, ATTR_VISIBLE, &visible) == 0 && visible;
}

// One column of the panel: the measurements m, or nothing (the column hidden) when m is null.
static void Show_Measurements(int column, const struct Measurements *m)
{
    char text[160], number[40], other[40];
    if (!m) {
        // A cell's control is column + row: the signal's RMS is 10 + 2 = 12. Columns lie 10 apart
        // and rows run from 1 to 8, so clearing a column leaves the headings at 20 and 30 alone.
        for (int row = ROW_MEAN; row <= ROW_SNR; row++)
            SetCtrlVal(measurementsHandle, column + row, "");
        return;
    }
    // The values written as a bare number; plain and plainRows must keep the same order, as one
    // index serves both.
    const double plain[] = {m->mean, m->rms, m->peakToPeak};
    const int plainRows[] = {ROW_MEAN, ROW_RMS, ROW_PEAK_TO_PEAK};
    for (int i = 0; i < 3; i++) {
        Write_Number(text, sizeof text, plain[i]);
        SetCtrlVal(measurementsHandle, column + plainRows[i], text);
    }
    Write_Number(number, sizeof number, m->minimum);
    snprintf(text, sizeof text, TranslatedText("Program", "%s at sample %d"), number, m->minimumSample);
    SetCtrlVal(measurementsHandle, column + ROW_MINIMUM, text);
    Write_Number(number, sizeof number, m->maximum);
    snprintf(text, sizeof text, TranslatedText("Program", "%s at sample %d"), number, m->maximumSample);
    SetCtrlVal(measurementsHandle, column + ROW_MAXIMUM, text);
    // Anything not above 0 means no period was found, and then the frequency has no meaning
    // either, so both rows say so.
    if (m->period > 0) {
        Write_Number(number, sizeof number, m->period);
        snprintf(text, sizeof text, TranslatedText("Program", "%s samples"), number);
        SetCtrlVal(measurementsHandle, column + ROW_PERIOD, text);
        Write_Number(number, sizeof number, m->frequency);
        // Cycles per sample times samples per second gives Hz: a period of 125 samples is 0.008,
        // which at a rate of 1000 is 8 Hz.
        Write_Number(other, sizeof other, m->frequency * exportRate);
        snprintf(text, sizeof text, TranslatedText("Program", "%s cycles per sample, %s Hz"), number, other);
        SetCtrlVal(measurementsHandle, column + ROW_FREQUENCY, text);
    } else {
        SetCtrlVal(measurementsHandle, column + ROW_PERIOD, TranslatedText("Program", "no period"));
        SetCtrlVal(measurementsHandle, column + ROW_FREQUENCY, TranslatedText("Program", "no period"));
    }
    // text still holds an earlier row's words; without this they would appear in the ratio's row
    // when there is no ratio.
    text[0] = '\0';
    if (m->hasSnr) {
        Write_Number(number, sizeof number, m->snrDb);
        snprintf(text, sizeof text, TranslatedText("Program", "%s dB"), number);
    }
    SetCtrlVal(measurementsHandle, column + ROW_SNR, text);
}

// The noiseless sine of T and Amp, as the generator makes it, when data is that sine with the
// noise's offsets (each in [0, 1]) added over the samples first to last: 1 then, else 0.
static int Clean_Sine_Under_Noise(double *clean, int first, int last)
{
    // chkNoise tells only how the generator is set, not what data holds, so the samples themselves
    // are tested below. On this return clean has not been filled.
    if (!chkNoise)
        return 0;
    Clean_sin_data(clean);
    // One sample outside the range rules the noise out: a clean 0.5 under 1.2 differs by 0.7 and
    // passes, under 1.6 by 1.1 and fails. The test is negated so that a NaN fails too.
    for (int i = first; i <= last; i++)
        if (!(data[i] - clean[i] >= 0.0 && data[i] - clean[i] <= 1.0))
            return 0;
    return 1;
}

// The reference's measurements over values[first .. first + count - 1]: measured again only when
// those samples differ from the ones measured last, not on each commit of the signal beside it.
static void Measure_Reference(const double *values, int first, int count, struct Measurements *m)
{
    // The copy keeps each sample at its own index, so measured and values are compared at the same
    // offset. The caller must pass first >= 0 and first + count within SAMPLE_COUNT.
    static double measured[SAMPLE_COUNT];
    // No valid first is -1, so the first call always measures.
    static int measuredFirst = -1, measuredCount;
    static struct Measurements last;
    // The bytes are compared only when the range is the one measured last, the part of the copy
    // known to match last.
    if (first != measuredFirst || count != measuredCount
        || memcmp(measured + first, values + first, sizeof(double) * count) != 0) {
        Measure_Buffer(values, first, count, NULL, &last);
        memcpy(measured + first, values + first, sizeof(double) * count);
        measuredFirst = first;
        measuredCount = count;
    }
    *m = last;
}

// Settles the range of samples first, then fills the signal's column, and the other two over the
// part of that range the reference reaches. It returns at once while the panel is hidden, so the
// panel must be displayed before the call.
void Refresh_Measurements(void)
{
    static double clean[SAMPLE_COUNT], difference[SAMPLE_COUNT];
    char text[160];
    // The whole buffer is the default range, which stands when the box is off.
    int onlyShown = 0, first = 0, last = SAMPLE_COUNT - 1, zoomed = 0;
    if (!Shown(measurementsHandle))
        return;
    GetCtrlVal(measurementsHandle, MEASUREMENTS_SHOWN_ONLY, &onlyShown);
    if (onlyShown)
        GetGraphViewSamples(panelHandle, PANEL_GRAPH, &first, &last, &zoomed);
    // A negative first means the view holds no sample. Every column is blanked, and the ratio's
    // label too, so that no figures of an earlier view remain.
    if (first < 0) {
        SetCtrlVal(measurementsHandle, MEASUREMENTS_SAMPLES, TranslatedText("Program", "No samples shown"));
        Show_Measurements(MEASUREMENTS_SIGNAL, NULL);
        Show_Measurements(MEASUREMENTS_REFERENCE, NULL);
        Show_Measurements(MEASUREMENTS_DIFFERENCE, NULL);
        SetCtrlVal(measurementsHandle, MEASUREMENTS_SNR_LABEL, "");
        return;
    }
    // Decided by the range and not by the box: a view that takes in the whole signal also reads as
    // all samples.
    if (first == 0 && last == SAMPLE_COUNT - 1)
        snprintf(text, sizeof text, TranslatedText("Program", "All %d samples"), SAMPLE_COUNT);
    else
        snprintf(text, sizeof text, TranslatedText("Program", "Samples %d to %d"), first, last);
    SetCtrlVal(measurementsHandle, MEASUREMENTS_SAMPLES, text);

    struct Measurements m;
    const int noise = Clean_Sine_Under_Noise(clean, first, last);
    // Both ends are included, hence the + 1: samples 100 to 199 are 100 samples.
    Measure_Buffer(data, first, last - first + 1, noise ? clean : NULL, &m);
    Show_Measurements(MEASUREMENTS_SIGNAL, &m);
    SetCtrlVal(measurementsHandle, MEASUREMENTS_SNR_LABEL,
               m.hasSnr ? TranslatedText("Program", "Signal-to-noise ratio:") : "");

    // The reference and the difference over the samples both have among those measured.
    const int end = last < reference.count - 1 ? last : reference.count - 1;
    // With no reference, end is -1 and always below first. A reference of 100 samples gives end
    // 99: a view of 150 to 300 leaves nothing to compare, while one of 50 to 300 compares 50 to
    // 99.
    if (end < first) {
        SetCtrlVal(measurementsHandle, MEASUREMENTS_REFERENCE, "");
        SetCtrlVal(measurementsHandle, MEASUREMENTS_DIFFERENCE, "");
        Show_Measurements(MEASUREMENTS_REFERENCE, NULL);
        Show_Measurements(MEASUREMENTS_DIFFERENCE, NULL);
        return;
    }
    SetCtrlVal(measurementsHandle, MEASUREMENTS_REFERENCE, TranslatedText("Program", "Reference"));
    SetCtrlVal(measurementsHandle, MEASUREMENTS_DIFFERENCE, TranslatedText("Program", "Difference"));
    Measure_Reference(reference.values, first, end - first + 1, &m);
    Show_Measurements(MEASUREMENTS_REFERENCE, &m);
    // Stored at the signal's own indices, so the same first serves for the difference; entries
    // outside first to end may be left from an earlier call.
    for (int i = first; i <= end; i++)
        difference[i] = data[i] - reference.values[i];
    Measure_Buffer(difference, first, end - first + 1, NULL, &m);
    Show_Measurements(MEASUREMENTS_DIFFERENCE, &m);
}

// Takes the old plots away, computes the levels from data, draws them and then labels the peak.
// Changes made while the window is hidden are skipped here and caught up when mnuSpectrum shows it
// again.
void Refresh_Spectrum(void)
{
    // Bins run from 0 to half the sample rate, both included: 500 samples give 251.
    static double levels[SAMPLE_COUNT / 2 + 1];
    const int bins = SAMPLE_COUNT / 2 + 1;
    char text[200], frequency[40], level[40];
    int hann = 1, hz = 0;
    const char *reason = "";
    if (!Shown(spectrumHandle))
        return;
    if (peakPlot != 0)
        DeleteGraphPlot(spectrumHandle, SPECTRUM_GRAPH, peakPlot, 0);
    if (spectrumPlot != 0)
        DeleteGraphPlot(spectrumHandle, SPECTRUM_GRAPH, spectrumPlot, 1);
    // Cleared before the early returns below, which would otherwise leave handles of deleted plots
    // to be deleted again at the next refresh.
    spectrumPlot = peakPlot = 0;
    if (!Spectrum_Ready(&reason)) {
        snprintf(text, sizeof text, TranslatedText("Program", "The spectrum is not available: %s"),
                 TranslatedText("Spectrum", reason));
        SetPanelStatusText(spectrumHandle, text);
        return;
    }
    GetCtrlVal(spectrumHandle, SPECTRUM_CHKHANN, &hann);
    GetCtrlVal(spectrumHandle, SPECTRUM_CHKHZ, &hz);
    Magnitude_Spectrum(data, SAMPLE_COUNT, hann ? SPECTRUM_HANN : SPECTRUM_NONE, levels);
    // Bin k is k / 500 cycles per sample, or that times the sample rate in Hz.
    const double unit = hz ? exportRate : 1.0;
    // The step between bins: 500 samples at 1000 Hz give 2 Hz, so bin 4 stands at 8 Hz.
    SetGraphXAxis(spectrumHandle, SPECTRUM_GRAPH, unit / SAMPLE_COUNT,
                  hz ? TranslatedText("Program", "Frequency (Hz)")
                     : TranslatedText("Program", "Frequency (cycles per sample)"),
                  hz ? TranslatedText("Program", "%1 Hz: %2 dB")
                     : TranslatedText("Program", "%1 cycles per sample: %2 dB"));
    spectrumPlot = PlotY(spectrumHandle, SPECTRUM_GRAPH, levels, bins, DATA_DOUBLE, PLOT_THIN_LINE, POINT_EMPTY_SQUARE,
                         LINE_SOLID, 1, COLOUR_RED);
    const char *form = hann ? TranslatedText("Program", "Magnitude, Hann window")
                            : TranslatedText("Program", "Magnitude, no window");
    SetPlotName(spectrumHandle, SPECTRUM_GRAPH, spectrumPlot, form);

    struct SpectrumPeak peak;
    // A flat signal keeps its curve but gets no label, and peakPlot stays 0.
    if (!Spectrum_Peak(levels, SAMPLE_COUNT, &peak)) {
        snprintf(text, sizeof text, TranslatedText("Program", "%s: no peak, the signal is flat"), form);
        SetPanelStatusText(spectrumHandle, text);
        return;
    }
    // Scaled by the same unit as the axis, or the label would stand away from its peak on the
    // curve.
    Write_Number(frequency, sizeof frequency, peak.frequency * unit);
    Write_Number(level, sizeof level, peak.levelDb);
    snprintf(text, sizeof text,
             hz ? TranslatedText("Program", "Peak: %s Hz, %s dB")
                : TranslatedText("Program", "Peak: %s cycles per sample, %s dB"),
             frequency, level);
    // text serves as the point's label and again as the end of the status line.
    peakPlot = PlotPointLabel(spectrumHandle, SPECTRUM_GRAPH, peak.frequency * unit, peak.levelDb, text, COLOUR_TEAL);
    char status[260];
    snprintf(status, sizeof status, "%s. %s", form, text);
    SetPanelStatusText(spectrumHandle, status);
}

void mnuMeasurements(int menuBar, int menuItem, void *callbackData, int panel)
{
    // Loaded once and reused; after a failed load the next choice of the menu item tries again.
    if (measurementsHandle <= 0)
        measurementsHandle = LoadPanel(panelHandle, "Measurements.uir", MEASUREMENTS);
    if (measurementsHandle <= 0)
        return; // told on standard error; the window goes on without it
    // Displayed first, because Refresh_Measurements does nothing for a hidden panel.
    DisplayPanel(measurementsHandle);
    Refresh_Measurements();
}

void mnuSpectrum(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (spectrumHandle <= 0) {
        spectrumHandle = LoadPanel(0, "Spectrum.uir", SPECTRUM);
        // Plot handles belong to the panel they were drawn on, so a newly loaded one starts with
        // none.
        spectrumPlot = peakPlot = 0;
    }
    if (spectrumHandle <= 0)
        return;
    DisplayPanel(spectrumHandle);
    Refresh_Spectrum();
}

int chkMeasure_shown(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT)
        Refresh_Measurements();
    return 0;
}

// The waveform's graph: a new view changes what "the samples shown" are.
int grfWaveform(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    int onlyShown = 0;
    // Moving the view costs a new measurement only when the panel is shown and its range follows
    // the view.
    if (event == EVENT_VIEW_CHANGED && Shown(measurementsHandle)
        && GetCtrlVal(measurementsHandle, MEASUREMENTS_SHOWN_ONLY, &onlyShown) == 0 && onlyShown)
        Refresh_Measurements();
    return 0;
}

// Closing only hides the window: the handle, its plots and its check boxes stay for the next
// mnuSpectrum, and main discards the panel at the end.
int Spectrum_Proc(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_CLOSE)
        HidePanel(spectrumHandle);
    return 0;
}

int chkSpectrum_form(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Refresh_Spectrum reads both check boxes itself, so it does not matter here which control was
    // changed.
    if (event == EVENT_COMMIT)
        Refresh_Spectrum();
    return 0;
}

void mnuExport_spectrum(int menuBar, int menuItem, void *callbackData, int panel)
{
    Export_Graph_Of(spectrumHandle, SPECTRUM_GRAPH);
}

void mnuClose_spectrum(int menuBar, int menuItem, void *callbackData, int panel)
{
    // The same as the close event in Spectrum_Proc: hidden and not discarded, so spectrumHandle
    // stays valid.
    HidePanel(spectrumHandle);
}
