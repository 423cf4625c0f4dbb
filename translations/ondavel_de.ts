<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;%3&lt;/p&gt;</source>
        <translation>&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;%3&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Qt platform plug-in &quot;%1&quot; is not installed (looked in: %2)</source>
        <translation>Das Qt-Plattform-Plug-in „%1“ ist nicht installiert (gesucht in: %2)</translation>
    </message>
    <message>
        <source>no Qt platform plug-in named</source>
        <translation>kein Qt-Plattform-Plug-in angegeben</translation>
    </message>
    <message>
        <source>Makes a 500-sample sine test signal, shows it, and saves it to or loads it from a data file.</source>
        <translation>Erzeugt ein Sinus-Testsignal aus 500 Abtastwerten, zeigt es an und speichert es in einer Datendatei oder lädt es daraus.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>diese Hilfe zeigen und beenden</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>die Version zeigen und beenden</translation>
    </message>
    <message>
        <source>Usage: %1 [OPTION]... [FILE]</source>
        <translation>Aufruf: %1 [OPTION]... [DATEI]</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>a data file or a table to load once the signal is shown, as File &gt; Open does</source>
        <translation>eine Datendatei oder Tabelle, die geladen wird, sobald das Signal angezeigt ist, wie mit Datei &gt; Öffnen</translation>
    </message>
    <message>
        <source>Qt&apos;s own options (-platform NAME, -display NAME, -style NAME, ...) are taken as well.</source>
        <translation>Die eigenen Optionen von Qt (-platform NAME, -display NAME, -style NAME, ...) werden ebenfalls angenommen.</translation>
    </message>
    <message>
        <source>%1: %2 (%1 --help lists the options)</source>
        <translation>%1: %2 (%1 --help zeigt die Optionen)</translation>
    </message>
    <message>
        <source>one FILE at most: %1 and %2 were given</source>
        <translation>höchstens eine DATEI: %1 und %2 wurden angegeben</translation>
    </message>
    <message>
        <source>option --%1 is given twice</source>
        <translation>Option --%1 ist zweimal angegeben</translation>
    </message>
    <message>
        <source>option --%1 needs a value (%2)</source>
        <translation>Option --%1 erwartet einen Wert (%2)</translation>
    </message>
    <message>
        <source>option --%1 takes no value</source>
        <translation>Option --%1 erwartet keinen Wert</translation>
    </message>
    <message>
        <source>the sine&apos;s period in samples, 1 to 100000 (250 when not given)</source>
        <translation>die Periode des Sinus in Abtastwerten, 1 bis 100000 (250, wenn nicht angegeben)</translation>
    </message>
    <message>
        <source>the sine&apos;s amplitude, -1000 to 1000 (1 when not given)</source>
        <translation>die Amplitude des Sinus, -1000 bis 1000 (1, wenn nicht angegeben)</translation>
    </message>
    <message>
        <source>add noise: a fresh offset in [0, 1] to every sample</source>
        <translation>Rauschen hinzufügen: ein neuer Versatz in [0, 1] für jeden Abtastwert</translation>
    </message>
    <message>
        <source>save the samples to the data file OUT and exit, showing no window</source>
        <translation>die Abtastwerte in der Datendatei ZIEL speichern und beenden, ohne ein Fenster zu zeigen</translation>
    </message>
    <message>
        <source>--%s %s: not a number</source>
        <translation>--%s %s: keine Zahl</translation>
    </message>
    <message>
        <source>--%s %s: %s must be %.15g to %.15g</source>
        <translation>--%s %s: %s muss %.15g bis %.15g betragen</translation>
    </message>
    <message>
        <source>--column needs a FILE that is a table</source>
        <translation>--column erwartet eine DATEI, die eine Tabelle ist</translation>
    </message>
    <message>
        <source>%s is not a table (it is read as a data file): leave out --column</source>
        <translation>%s ist keine Tabelle (sie wird als Datendatei gelesen): --column weglassen</translation>
    </message>
    <message>
        <source>--column %s: no such column; %s</source>
        <translation>--column %s: keine solche Spalte; %s</translation>
    </message>
    <message>
        <source>the period</source>
        <translation>die Periode</translation>
    </message>
    <message>
        <source>the amplitude</source>
        <translation>die Amplitude</translation>
    </message>
    <message>
        <source>the sample rate</source>
        <translation>die Abtastrate</translation>
    </message>
    <message>
        <source>the sample rate is a whole number of hertz</source>
        <translation>die Abtastrate ist eine ganze Zahl von Hertz</translation>
    </message>
    <message>
        <source>the seed is a whole number</source>
        <translation>der Startwert ist eine ganze Zahl</translation>
    </message>
    <message>
        <source>the seed</source>
        <translation>der Startwert</translation>
    </message>
    <message>
        <source>--seed is for --noise</source>
        <translation>--seed gilt nur mit --noise</translation>
    </message>
    <message>
        <source>start the noise from N, 0 to 4294967295: the same N, the same noise</source>
        <translation>das Rauschen ab dem Startwert N beginnen, 0 bis 4294967295: gleiches N, gleiches Rauschen</translation>
    </message>
    <message>
        <source>--%s %s: too near 0 to be kept exactly</source>
        <translation>--%s %s: zu nahe an 0, um genau behalten zu werden</translation>
    </message>
    <message>
        <source>%s is named as two outputs</source>
        <translation>%s ist als zwei Ausgaben genannt</translation>
    </message>
    <message>
        <source>at most %d outputs in one run</source>
        <translation>höchstens %d Ausgaben in einem Lauf</translation>
    </message>
    <message>
        <source>option --%1 needs a value (%2), not an option: %3</source>
        <translation>Option --%1 braucht einen Wert (%2), keine Option: %3</translation>
    </message>
    <message>
        <source>Numbers are written as in the window&apos;s fields: &apos;.&apos; or &apos;,&apos; for the decimal mark, an
optional exponent (2,5 or 1e3). Unlike a field, which takes no more decimals than it
shows, every decimal given is kept: a script asks for exact values. Several --export
write one signal in several formats; if any output cannot be written, none is.</source>
        <translation>Zahlen werden wie in den Feldern des Fensters geschrieben: „.“ oder „,“ als Dezimalzeichen,
wahlweise mit Exponent (2,5 oder 1e3). Anders als ein Feld, das nicht mehr Nachkommastellen
nimmt, als es zeigt, wird jede angegebene Stelle behalten: ein Skript will genaue Werte.
Mehrere --export schreiben ein Signal in mehreren Formaten; kann eine Ausgabe nicht
geschrieben werden, wird keine geschrieben.</translation>
    </message>
    <message>
        <source>export the samples to OUT (%s) and exit, showing no window</source>
        <translation>die Abtastwerte nach ZIEL (%s) exportieren und beenden, ohne ein Fenster zu zeigen</translation>
    </message>
    <message>
        <source>the sample rate of a %s export, %d to %d (%d when not given)</source>
        <translation>die Abtastrate eines %s-Exports, %d bis %d (%d, wenn nicht angegeben)</translation>
    </message>
    <message>
        <source>--export %s: the name must end in %s</source>
        <translation>--export %s: der Name muss auf %s enden</translation>
    </message>
    <message>
        <source>--rate is for a %s export</source>
        <translation>--rate gilt für einen %s-Export</translation>
    </message>
    <message>
        <source>a .csv export for a spreadsheet in your language: semicolons and decimal commas where it writes numbers so</source>
        <translation>ein .csv-Export für eine Tabellenkalkulation in Ihrer Sprache: Semikolons und Dezimalkommas, wo diese Zahlen so schreibt</translation>
    </message>
    <message>
        <source>--spreadsheet is for a .csv export</source>
        <translation>--spreadsheet gilt für einen .csv-Export</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>AMP</source>
        <translation>AMP</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>ZIEL</translation>
    </message>
    <message>
        <source>HZ</source>
        <translation>HZ</translation>
    </message>
    <message>
        <source>the column of a table FILE to load: its number from 1 or its name; all: every number in reading order</source>
        <translation>die zu ladende Spalte einer Tabellen-DATEI: ihre Nummer ab 1 oder ihr Name; all: jede Zahl in Lesereihenfolge</translation>
    </message>
    <message>
        <source>%s: choose one with --column, or --column all for every number in reading order</source>
        <translation>%s: eine mit --column wählen, oder --column all für jede Zahl in Lesereihenfolge</translation>
    </message>
    <message>
        <source>compare the samples with the data file or table REF, print what differs and exit: 0 when all are within tolerance, 1 when not</source>
        <translation>die Abtastwerte mit der Datendatei oder Tabelle REF vergleichen, die Abweichungen ausgeben und beenden: 0, wenn alle innerhalb der Toleranz liegen, sonst 1</translation>
    </message>
    <message>
        <source>the absolute tolerance of --compare (1e-08 when not given)</source>
        <translation>die absolute Toleranz von --compare (1e-08, wenn nicht angegeben)</translation>
    </message>
    <message>
        <source>the relative tolerance of --compare, of the reference&apos;s value (1e-05 when not given)</source>
        <translation>die relative Toleranz von --compare, bezogen auf den Wert der Referenz (1e-05, wenn nicht angegeben)</translation>
    </message>
    <message>
        <source>--%s %s: a tolerance is a number from 0 on</source>
        <translation>--%s %s: eine Toleranz ist eine Zahl ab 0</translation>
    </message>
    <message>
        <source>--%s needs --compare</source>
        <translation>--%s braucht --compare</translation>
    </message>
    <message>
        <source>--column needs a FILE or a --compare REF that is a table</source>
        <translation>--column braucht eine DATEI oder eine --compare-REF, die eine Tabelle ist</translation>
    </message>
    <message>
        <source>REF</source>
        <translation>REF</translation>
    </message>
    <message>
        <source>ATOL</source>
        <translation>ATOL</translation>
    </message>
    <message>
        <source>RTOL</source>
        <translation>RTOL</translation>
    </message>
    <message>
        <source>%s: choose one with --column</source>
        <translation>%s: eine mit --column wählen</translation>
    </message>
    <message>
        <source>with --compare: print the line and exit even at a terminal, where --compare with no other output opens the window with REF shown</source>
        <translation>mit --compare: die Zeile ausgeben und beenden, auch an einem Terminal, wo --compare ohne andere Ausgabe das Fenster mit REF öffnet</translation>
    </message>
    <message>
        <source>WxH</source>
        <translation>BxH</translation>
    </message>
    <message>
        <source>the graph&apos;s size for --export-graph in the window&apos;s pixels, 100 to 4000 each (800x500 when not given; a PNG has twice as many dots)</source>
        <translation>die Größe des Graphen für --export-graph in Pixeln des Fensters, je 100 bis 4000 (800x500, wenn nicht angegeben; ein PNG hat doppelt so viele Punkte)</translation>
    </message>
    <message>
        <source>draw the graph as the window would, with REF&apos;s trace and the legend when --compare is given, to the picture OUT (%s) and exit, showing no window</source>
        <translation>den Graphen wie das Fenster zeichnen, mit der Kurve von REF und der Legende, wenn --compare angegeben ist, in das Bild ZIEL (%s) und beenden, ohne ein Fenster zu zeigen</translation>
    </message>
    <message>
        <source>--%s needs --save, --export, --export-graph, --export-spectrum, --compare or --measure</source>
        <translation>--%s erwartet --save, --export, --export-graph, --export-spectrum, --compare oder --measure</translation>
    </message>
    <message>
        <source>--graph-size needs --export-graph</source>
        <translation>--graph-size erwartet --export-graph</translation>
    </message>
    <message>
        <source>--graph-size %s: WIDTHxHEIGHT, each %d to %d, as 800x500</source>
        <translation>--graph-size %s: BREITExHÖHE, je %d bis %d, etwa 800x500</translation>
    </message>
    <message>
        <source>--export-graph %s: the name must end in %s</source>
        <translation>--export-graph %s: der Name muss auf %s enden</translation>
    </message>
    <message>
        <source>the graph could not be drawn</source>
        <translation>der Graph konnte nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>the window&apos;s code cannot be loaded: %s</source>
        <translation>der Code des Fensters kann nicht geladen werden: %s</translation>
    </message>
    <message>
        <source>print the measurements, a &apos;name value&apos; line each (mean, rms, min, max, peak_to_peak, period, frequency; snr_db with --noise), and exit; with --compare those of REF and of the difference too, in place of the comparison</source>
        <translation>die Messwerte ausgeben, je eine Zeile „Name Wert“ (mean, rms, min, max, peak_to_peak, period, frequency; snr_db mit --noise), und beenden; mit --compare auch die von REF und der Differenz, anstelle des Vergleichs</translation>
    </message>
    <message>
        <source>write the magnitude spectrum (Hann window) to the CSV file OUT, frequency in cycles per sample and magnitude in dB per bin, and exit</source>
        <translation>das Betragsspektrum (Hann-Fenster) in die CSV-Datei ZIEL schreiben, je Bin die Frequenz in Perioden pro Abtastwert und den Betrag in dB, und beenden</translation>
    </message>
</context>
<context>
    <name>Compare</name>
    <message>
        <source> (samples %d to %d not compared)</source>
        <translation> (Abtastwerte %d bis %d nicht verglichen)</translation>
    </message>
    <message>
        <source> at sample %d</source>
        <translation> bei Abtastwert %d</translation>
    </message>
    <message>
        <source>%d samples compared%s: %d beyond tolerance (%.4g%%), largest absolute difference %.7g%s, largest relative difference %.7g, RMS %.7g</source>
        <translation>%d Abtastwerte verglichen%s: %d außerhalb der Toleranz (%.4g%%), größte absolute Abweichung %.7g%s, größte relative Abweichung %.7g, RMS %.7g</translation>
    </message>
</context>
<context>
    <name>DataFile</name>
    <message>
        <source>Could not %s %s: %s</source>
        <translation>Fehler beim %s von %s: %s</translation>
    </message>
    <message>
        <source> (over %d characters)</source>
        <translation> (über %d Zeichen)</translation>
    </message>
    <message>
        <source>Could not load %s: line %ld is not a number: &quot;%s&quot;%s</source>
        <translation>%s konnte nicht geladen werden: Zeile %ld ist keine Zahl: „%s“%s</translation>
    </message>
    <message>
        <source>No numbers in %s; nothing changed</source>
        <translation>Keine Zahlen in %s; nichts geändert</translation>
    </message>
    <message>
        <source>Loaded the first %d values from %s; the rest, from line %ld, is not numbers and was ignored</source>
        <translation>Die ersten %d Werte aus %s geladen; der Rest ab Zeile %ld besteht nicht aus Zahlen und wurde übergangen</translation>
    </message>
    <message>
        <source>Loaded the first %d values from %s; the rest, more than %d MiB, was not read</source>
        <translation>Die ersten %d Werte aus %s geladen; der Rest, mehr als %d MiB, wurde nicht gelesen</translation>
    </message>
    <message>
        <source>Loaded the first %d of %lld values from %s</source>
        <translation>Die ersten %d von %lld Werten aus %s geladen</translation>
    </message>
    <message>
        <source>Loaded %d values from %s into samples 0–%d</source>
        <translation>%d Werte aus %s in die Abtastwerte 0–%d geladen</translation>
    </message>
    <message>
        <source>Loaded 1 value from %s into sample 0; samples 1–%d kept</source>
        <translation>1 Wert aus %s in Abtastwert 0 geladen; Abtastwerte 1–%d beibehalten</translation>
    </message>
    <message>
        <source>Loaded %d values from %s into samples 0–%d; sample %d kept</source>
        <translation>%d Werte aus %s in die Abtastwerte 0–%d geladen; Abtastwert %d beibehalten</translation>
    </message>
    <message>
        <source>Loaded %d values from %s into samples 0–%d; samples %d–%d kept</source>
        <translation>%d Werte aus %s in die Abtastwerte 0–%d geladen; Abtastwerte %d–%d beibehalten</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Saved %d samples to %s%s</source>
        <translation>%d Abtastwerte in %s gespeichert%s</translation>
    </message>
    <message>
        <source> (written in place)</source>
        <translation> (direkt in die vorhandene Datei geschrieben)</translation>
    </message>
    <message>
        <source>load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Could not load %s: it is not a text file (a NUL byte at offset %lld)</source>
        <translation>%s konnte nicht geladen werden: sie ist keine Textdatei (ein NUL-Byte an Position %lld)</translation>
    </message>
    <message>
        <source>Loading %s was cancelled; nothing changed</source>
        <translation>Das Laden von %s wurde abgebrochen; nichts geändert</translation>
    </message>
    <message>
        <source>Could not export %s: the sample rate must be %d to %d Hz, not %d</source>
        <translation>%s konnte nicht exportiert werden: die Abtastrate muss %d bis %d Hz sein, nicht %d</translation>
    </message>
    <message>
        <source>Could not export %s: %s</source>
        <translation>%s konnte nicht exportiert werden: %s</translation>
    </message>
    <message>
        <source>Exported %d samples to %s%s</source>
        <translation>%d Abtastwerte nach %s exportiert%s</translation>
    </message>
    <message>
        <source>Could not load %s: %s</source>
        <translation>%s konnte nicht geladen werden: %s</translation>
    </message>
    <message>
        <source>%s has %d columns (</source>
        <translation>%s hat %d Spalten (</translation>
    </message>
    <message>
        <source>tab</source>
        <translation>Tabulator</translation>
    </message>
    <message>
        <source>semicolon</source>
        <translation>Semikolon</translation>
    </message>
    <message>
        <source>comma</source>
        <translation>Komma</translation>
    </message>
    <message>
        <source>spaces</source>
        <translation>Leerzeichen</translation>
    </message>
    <message>
        <source>column %d (%s) of %s</source>
        <translation>Spalte %d (%s) von %s</translation>
    </message>
    <message>
        <source>column %d of %s%s</source>
        <translation>Spalte %d von %s%s</translation>
    </message>
    <message>
        <source>Could not load %s: it has %d columns</source>
        <translation>%s konnte nicht geladen werden: sie hat %d Spalten</translation>
    </message>
    <message>
        <source>Could not load %s: line %ld has %d fields, not %d</source>
        <translation>%s konnte nicht geladen werden: Zeile %ld hat %d Felder, nicht %d</translation>
    </message>
    <message>
        <source>Could not load %s: it holds fewer than %d rows in its first %d MiB</source>
        <translation>%s konnte nicht geladen werden: sie enthält weniger als %d Zeilen in ihren ersten %d MiB</translation>
    </message>
    <message>
        <source>its extension is not %s</source>
        <translation>die Endung ist nicht %s</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>; samples outside ±1, which players will clip: %d</source>
        <translation>; Abtastwerte außerhalb von ±1, die Abspielprogramme abschneiden werden: %d</translation>
    </message>
    <message>
        <source>CSV for a spreadsheet in your language</source>
        <translation>CSV für eine Tabellenkalkulation in Ihrer Sprache</translation>
    </message>
    <message>
        <source>Could not load %s: its rows have %d fields, more than the %d columns a table may have</source>
        <translation>%s konnte nicht geladen werden: seine Zeilen haben %d Felder, mehr als die %d Spalten, die eine Tabelle haben darf</translation>
    </message>
    <message>
        <source>Could not load %s: line %ld writes the decimal mark &quot;%c&quot; where line %ld writes &quot;%c&quot;</source>
        <translation>%s konnte nicht geladen werden: Zeile %ld schreibt das Dezimalzeichen „%c“, wo Zeile %ld „%c“ schreibt</translation>
    </message>
    <message>
        <source>Could not load %s: line %ld has %d fields, more than %d</source>
        <translation>%s konnte nicht geladen werden: Zeile %ld hat %d Felder, mehr als %d</translation>
    </message>
    <message>
        <source>Exported %d samples, the reference and the difference to %s%s</source>
        <translation>%d Abtastwerte, die Referenz und die Differenz nach %s exportiert%s</translation>
    </message>
</context>
<context>
    <name>DisplayProbe</name>
    <message>
        <source>no display (DISPLAY is not set)</source>
        <translation>kein Bildschirm (DISPLAY ist nicht gesetzt)</translation>
    </message>
    <message>
        <source>display &quot;%1&quot; did not answer within %2 seconds</source>
        <translation>Bildschirm „%1“ hat nicht innerhalb von %2 Sekunden geantwortet</translation>
    </message>
    <message>
        <source>cannot connect to display &quot;%1&quot;</source>
        <translation>keine Verbindung zum Bildschirm „%1“</translation>
    </message>
    <message>
        <source>no Wayland display &quot;%1&quot; (XDG_RUNTIME_DIR is not set)</source>
        <translation>kein Wayland-Bildschirm „%1“ (XDG_RUNTIME_DIR ist nicht gesetzt)</translation>
    </message>
    <message>
        <source>Wayland display &quot;%1&quot; did not answer within %2 seconds</source>
        <translation>Wayland-Bildschirm „%1“ hat nicht innerhalb von %2 Sekunden geantwortet</translation>
    </message>
    <message>
        <source>cannot connect to Wayland display &quot;%1&quot;</source>
        <translation>keine Verbindung zum Wayland-Bildschirm „%1“</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>%1 files</source>
        <translation>%1-Dateien</translation>
    </message>
    <message>
        <source>PDF documents</source>
        <translation>PDF-Dokumente</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The path is too long (%1 bytes, at most %2): %3</source>
        <translation>Der Pfad ist zu lang (%1 Bytes, höchstens %2): %3</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>PNG images</source>
        <translation>PNG-Bilder</translation>
    </message>
    <message>
        <source>SVG images</source>
        <translation>SVG-Bilder</translation>
    </message>
</context>
<context>
    <name>GraphControl</name>
    <message>
        <source>sample %1: %2</source>
        <translation>Abtastwert %1: %2</translation>
    </message>
</context>
<context>
    <name>GraphExport</name>
    <message>
        <source>the PDF could not be drawn</source>
        <translation>das PDF konnte nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>the SVG could not be drawn</source>
        <translation>das SVG konnte nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>Could not export the graph to %1: %2</source>
        <translation>Der Graph konnte nicht nach %1 exportiert werden: %2</translation>
    </message>
    <message>
        <source>Exported the graph to %1</source>
        <translation>Graph nach %1 exportiert</translation>
    </message>
    <message>
        <source>Exported the graph to %1 (written in place)</source>
        <translation>Graph nach %1 exportiert (direkt in die vorhandene Datei geschrieben)</translation>
    </message>
    <message>
        <source>Could not export the graph to %1: the name must end in %2</source>
        <translation>Der Graph konnte nicht nach %1 exportiert werden: der Name muss auf %2 enden</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>the SVG writer could not be loaded: %1</source>
        <translation>der SVG-Schreiber konnte nicht geladen werden: %1</translation>
    </message>
</context>
<context>
    <name>GraphToolbar</name>
    <message>
        <source>&amp;Home</source>
        <translation>&amp;Alles zeigen</translation>
    </message>
    <message>
        <source>Show all the data</source>
        <translation>Alle Daten zeigen</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>Go back to the previous view</source>
        <translation>Zur vorherigen Ansicht zurückgehen</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>Go forward to the next view</source>
        <translation>Zur nächsten Ansicht weitergehen</translation>
    </message>
    <message>
        <source>&amp;Pan</source>
        <translation>&amp;Verschieben</translation>
    </message>
    <message>
        <source>Drag to move the view (Esc: leave the mode)</source>
        <translation>Ziehen verschiebt die Ansicht (Esc: den Modus verlassen)</translation>
    </message>
    <message>
        <source>&amp;Zoom to Rectangle</source>
        <translation>Auf &amp;Rechteck zoomen</translation>
    </message>
    <message>
        <source>Drag a rectangle to zoom to it (Esc: leave the mode)</source>
        <translation>Ein Rechteck aufziehen, um darauf zu zoomen (Esc: den Modus verlassen)</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>Werkzeug&amp;leiste</translation>
    </message>
    <message>
        <source>Show or hide the navigation toolbar</source>
        <translation>Die Navigationsleiste ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>More toolbar buttons</source>
        <translation>Weitere Schaltflächen der Werkzeugleiste</translation>
    </message>
    <message>
        <source>&amp;Difference</source>
        <translation>&amp;Differenz</translation>
    </message>
    <message>
        <source>Draw the signal minus the reference against an axis of its own</source>
        <translation>Das Signal minus die Referenz an einer eigenen Achse zeichnen</translation>
    </message>
    <message>
        <source>Difference on a &amp;Logarithmic Axis</source>
        <translation>Differenz auf l&amp;ogarithmischer Achse</translation>
    </message>
    <message>
        <source>Draw the size of the difference on a logarithmic axis, where tiny and large differences both show</source>
        <translation>Den Betrag der Differenz auf einer logarithmischen Achse zeichnen, auf der winzige und große Differenzen beide zu sehen sind</translation>
    </message>
</context>
<context>
    <name>ImportDialog</name>
    <message>
        <source>Import a Column of %1</source>
        <translation>Eine Spalte aus %1 importieren</translation>
    </message>
    <message>
        <source>The table&apos;s first rows</source>
        <translation>Die ersten Zeilen der Tabelle</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>Delimiter:</source>
        <translation>Trennzeichen:</translation>
    </message>
    <message>
        <source>&amp;Column:</source>
        <translation>&amp;Spalte:</translation>
    </message>
    <message>
        <source>&amp;Skip rows:</source>
        <translation>Zeilen ü&amp;berspringen:</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>%1 is a table of %2 columns. Its first rows:</source>
        <translation>%1 ist eine Tabelle mit %2 Spalten. Ihre ersten Zeilen:</translation>
    </message>
    <message>
        <source>all numbers, in reading order</source>
        <translation>alle Zahlen, in Lesereihenfolge</translation>
    </message>
</context>
<context>
    <name>MeasurementsPanel</name>
    <message>
        <source>Measurements</source>
        <translation>Messwerte</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>Mean:</source>
        <translation>Mittelwert:</translation>
    </message>
    <message>
        <source>Mean of the signal</source>
        <translation>Mittelwert des Signals</translation>
    </message>
    <message>
        <source>Mean of the reference</source>
        <translation>Mittelwert der Referenz</translation>
    </message>
    <message>
        <source>Mean of the difference</source>
        <translation>Mittelwert der Differenz</translation>
    </message>
    <message>
        <source>RMS:</source>
        <translation>Effektivwert:</translation>
    </message>
    <message>
        <source>RMS of the signal</source>
        <translation>Effektivwert des Signals</translation>
    </message>
    <message>
        <source>RMS of the reference</source>
        <translation>Effektivwert der Referenz</translation>
    </message>
    <message>
        <source>RMS of the difference</source>
        <translation>Effektivwert der Differenz</translation>
    </message>
    <message>
        <source>Minimum:</source>
        <translation>Minimum:</translation>
    </message>
    <message>
        <source>Minimum of the signal</source>
        <translation>Minimum des Signals</translation>
    </message>
    <message>
        <source>Minimum of the reference</source>
        <translation>Minimum der Referenz</translation>
    </message>
    <message>
        <source>Minimum of the difference</source>
        <translation>Minimum der Differenz</translation>
    </message>
    <message>
        <source>Maximum:</source>
        <translation>Maximum:</translation>
    </message>
    <message>
        <source>Maximum of the signal</source>
        <translation>Maximum des Signals</translation>
    </message>
    <message>
        <source>Maximum of the reference</source>
        <translation>Maximum der Referenz</translation>
    </message>
    <message>
        <source>Maximum of the difference</source>
        <translation>Maximum der Differenz</translation>
    </message>
    <message>
        <source>Peak-to-peak:</source>
        <translation>Spitze-Spitze:</translation>
    </message>
    <message>
        <source>Peak-to-peak of the signal</source>
        <translation>Spitze-Spitze des Signals</translation>
    </message>
    <message>
        <source>Peak-to-peak of the reference</source>
        <translation>Spitze-Spitze der Referenz</translation>
    </message>
    <message>
        <source>Peak-to-peak of the difference</source>
        <translation>Spitze-Spitze der Differenz</translation>
    </message>
    <message>
        <source>Period:</source>
        <translation>Periode:</translation>
    </message>
    <message>
        <source>Period of the signal</source>
        <translation>Periode des Signals</translation>
    </message>
    <message>
        <source>Period of the reference</source>
        <translation>Periode der Referenz</translation>
    </message>
    <message>
        <source>Period of the difference</source>
        <translation>Periode der Differenz</translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation>Frequenz:</translation>
    </message>
    <message>
        <source>Frequency of the signal</source>
        <translation>Frequenz des Signals</translation>
    </message>
    <message>
        <source>Frequency of the reference</source>
        <translation>Frequenz der Referenz</translation>
    </message>
    <message>
        <source>Frequency of the difference</source>
        <translation>Frequenz der Differenz</translation>
    </message>
    <message>
        <source>Signal-to-noise ratio:</source>
        <translation>Signal-Rausch-Abstand:</translation>
    </message>
    <message>
        <source>Signal-to-noise ratio of the signal</source>
        <translation>Signal-Rausch-Abstand des Signals</translation>
    </message>
    <message>
        <source>Signal-to-noise ratio of the reference</source>
        <translation>Signal-Rausch-Abstand der Referenz</translation>
    </message>
    <message>
        <source>Signal-to-noise ratio of the difference</source>
        <translation>Signal-Rausch-Abstand der Differenz</translation>
    </message>
    <message>
        <source>Samples measured</source>
        <translation>Gemessene Abtastwerte</translation>
    </message>
    <message>
        <source>Only the samples &amp;shown</source>
        <translation>Nur die &amp;angezeigten Abtastwerte</translation>
    </message>
    <message>
        <source>Measure only the samples the graph shows</source>
        <translation>Nur die Abtastwerte messen, die der Graph zeigt</translation>
    </message>
</context>
<context>
    <name>NumbersPrompt</name>
    <message>
        <source>%1 must be a number from 0 on, not “%2”</source>
        <translation>%1 muss eine Zahl ab 0 sein, nicht „%2“</translation>
    </message>
</context>
<context>
    <name>NumericControl</name>
    <message>
        <source>The value</source>
        <translation>Der Wert</translation>
    </message>
</context>
<context>
    <name>OndavelPanel</name>
    <message>
        <source>*.dat=Data files;*.dat *.csv *.tsv *.txt=Data files and tables</source>
        <translation>*.dat=Datendateien;*.dat *.csv *.tsv *.txt=Datendateien und Tabellen</translation>
    </message>
    <message>
        <source>Waveform graph</source>
        <translation>Graph des Signals</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Abtastwert</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>Waveform</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>&amp;Period (samples):</source>
        <translation>&amp;Periode (Abtastwerte):</translation>
    </message>
    <message>
        <source>Period in samples</source>
        <translation>Periode in Abtastwerten</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Periode</translation>
    </message>
    <message>
        <source>samples</source>
        <translation>Abtastwerte</translation>
    </message>
    <message>
        <source>&amp;Amplitude:</source>
        <translation>A&amp;mplitude:</translation>
    </message>
    <message>
        <source>Add &amp;noise</source>
        <translation>&amp;Rauschen hinzufügen</translation>
    </message>
    <message>
        <source>Add noise</source>
        <translation>Rauschen hinzufügen</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Öffnen…</translation>
    </message>
    <message>
        <source>Open a data file</source>
        <translation>Eine Datendatei öffnen</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Speichern…</translation>
    </message>
    <message>
        <source>Save a data file</source>
        <translation>Eine Datendatei speichern</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Signal</source>
        <translation>&amp;Signal</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Öffnen…</translation>
    </message>
    <message>
        <source>Load samples from a data file</source>
        <translation>Abtastwerte aus einer Datendatei laden</translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Speichern…</translation>
    </message>
    <message>
        <source>Save the 500 samples to a data file</source>
        <translation>Die 500 Abtastwerte in einer Datendatei speichern</translation>
    </message>
    <message>
        <source>&amp;Export Graph…</source>
        <translation>Graph e&amp;xportieren…</translation>
    </message>
    <message>
        <source>Save the graph as it is shown, zoom included, as a PNG, PDF or SVG picture</source>
        <translation>Den Graphen, wie er angezeigt wird (mit Zoom), als PNG-, PDF- oder SVG-Bild speichern</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit Ondavel</source>
        <translation>Ondavel beenden</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Take back the last change to the signal: its samples, the controls and the title as they were</source>
        <translation>Die letzte Änderung am Signal zurücknehmen: seine Abtastwerte, die Bedienelemente und den Titel wie zuvor</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Make the change taken back by Undo again, exactly as it was</source>
        <translation>Die mit Rückgängig zurückgenommene Änderung genau so wiederherstellen, wie sie war</translation>
    </message>
    <message>
        <source>&amp;Generate Signal</source>
        <translation>Signal &amp;erzeugen</translation>
    </message>
    <message>
        <source>Generate the waveform anew from the period, amplitude and noise setting</source>
        <translation>Das Signal aus Periode, Amplitude und Rauscheinstellung neu erzeugen</translation>
    </message>
    <message>
        <source>New &amp;Noise</source>
        <translation>Neues &amp;Rauschen</translation>
    </message>
    <message>
        <source>Generate again with the noise setting as it is: a fresh noise pattern when noise is on</source>
        <translation>Mit der aktuellen Rauscheinstellung neu erzeugen: ein neues Rauschmuster, wenn das Rauschen an ist</translation>
    </message>
    <message>
        <source>&amp;About Ondavel</source>
        <translation>Ü&amp;ber Ondavel</translation>
    </message>
    <message>
        <source>Show the program&apos;s name, version and icon</source>
        <translation>Name, Version und Symbol des Programms zeigen</translation>
    </message>
    <message>
        <source>Export &amp;Data…</source>
        <translation>&amp;Daten exportieren…</translation>
    </message>
    <message>
        <source>Save the 500 samples at full precision for other tools, in the format the name&apos;s extension picks</source>
        <translation>Die 500 Abtastwerte in voller Genauigkeit für andere Programme speichern, im Format, das die Dateiendung bestimmt</translation>
    </message>
    <message>
        <source>&amp;Compare With…</source>
        <translation>&amp;Vergleichen mit…</translation>
    </message>
    <message>
        <source>Draw a data file or a table&apos;s column as a reference over the signal and compare them</source>
        <translation>Eine Datendatei oder die Spalte einer Tabelle als Referenz über das Signal zeichnen und beide vergleichen</translation>
    </message>
    <message>
        <source>C&amp;lear Reference</source>
        <translation>Referenz ent&amp;fernen</translation>
    </message>
    <message>
        <source>Take the reference away from the graph</source>
        <translation>Die Referenz vom Graphen nehmen</translation>
    </message>
    <message>
        <source>Comparison &amp;Tolerance…</source>
        <translation>Vergleichs&amp;toleranz…</translation>
    </message>
    <message>
        <source>Set how near the signal must be to the reference to count as within tolerance</source>
        <translation>Festlegen, wie nah das Signal an der Referenz liegen muss, um innerhalb der Toleranz zu gelten</translation>
    </message>
    <message>
        <source>&amp;Measurements</source>
        <translation>&amp;Messwerte</translation>
    </message>
    <message>
        <source>Show the mean, RMS, extremes, period and frequency of the signal beside the graph</source>
        <translation>Mittelwert, Effektivwert, Extremwerte, Periode und Frequenz des Signals neben dem Graphen zeigen</translation>
    </message>
    <message>
        <source>S&amp;pectrum</source>
        <translation>S&amp;pektrum</translation>
    </message>
    <message>
        <source>Show the magnitude spectrum of the 500 samples in a window of its own</source>
        <translation>Das Betragsspektrum der 500 Abtastwerte in einem eigenen Fenster zeigen</translation>
    </message>
</context>
<context>
    <name>PanelFile</name>
    <message>
        <source>cannot read panel file &quot;%1&quot;: %2</source>
        <translation>Panel-Datei „%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB</source>
        <translation>%1 ist größer als %2 MiB</translation>
    </message>
    <message>
        <source>%1 line %2: %3</source>
        <translation>%1 Zeile %2: %3</translation>
    </message>
    <message>
        <source>a text is longer than %1 characters</source>
        <translation>ein Text ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>a DTD is not allowed</source>
        <translation>eine DTD ist nicht erlaubt</translation>
    </message>
    <message>
        <source>the entity &quot;&amp;%1;&quot; is not allowed</source>
        <translation>die Entität „&amp;%1;“ ist nicht erlaubt</translation>
    </message>
    <message>
        <source>more than %1 elements</source>
        <translation>mehr als %1 Elemente</translation>
    </message>
    <message>
        <source>elements nest deeper than %1</source>
        <translation>Elemente sind tiefer als %1 verschachtelt</translation>
    </message>
    <message>
        <source>element &quot;%1&quot; is not allowed here</source>
        <translation>Element „%1“ ist hier nicht erlaubt</translation>
    </message>
    <message>
        <source>%1 class &quot;%2&quot; is not allowed</source>
        <translation>%1-Klasse „%2“ ist nicht erlaubt</translation>
    </message>
    <message>
        <source>property &quot;%1&quot; is not allowed</source>
        <translation>Eigenschaft „%1“ ist nicht erlaubt</translation>
    </message>
    <message>
        <source>callback &quot;%1&quot; of &quot;%2&quot; is not one of the program&apos;s %3 callbacks</source>
        <translation>Callback „%1“ von „%2“ ist keiner der %3-Callbacks des Programms</translation>
    </message>
    <message>
        <source>the control number of &quot;%1&quot; is not a whole number above 0</source>
        <translation>die Nummer des Bedienelements „%1“ ist keine ganze Zahl über 0</translation>
    </message>
    <message>
        <source>control number %1 is given to both &quot;%2&quot; and &quot;%3&quot;</source>
        <translation>die Nummer %1 ist sowohl „%2“ als auch „%3“ zugewiesen</translation>
    </message>
    <message>
        <source>a panel cannot be loaded before the run-time is initialised</source>
        <translation>ein Panel kann nicht geladen werden, bevor die Laufzeit initialisiert ist</translation>
    </message>
    <message>
        <source>panel file &quot;%1&quot; not found</source>
        <translation>Panel-Datei „%1“ nicht gefunden</translation>
    </message>
    <message>
        <source> (looked in: %1)</source>
        <translation> (gesucht in: %1)</translation>
    </message>
    <message>
        <source>cannot open panel file &quot;%1&quot;: %2</source>
        <translation>Panel-Datei „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>it holds no panel</source>
        <translation>sie enthält kein Panel</translation>
    </message>
    <message>
        <source>panel file &quot;%1&quot; holds no panel number %2</source>
        <translation>Panel-Datei „%1“ enthält kein Panel mit der Nummer %2</translation>
    </message>
    <message>
        <source>a panel file holds one top widget</source>
        <translation>eine Panel-Datei enthält ein oberstes Widget</translation>
    </message>
    <message>
        <source>%1: it holds no panel</source>
        <translation>%1: sie enthält kein Panel</translation>
    </message>
    <message>
        <source>the panel is a QMainWindow or a QWidget, not a %1</source>
        <translation>das Panel ist ein QMainWindow oder ein QWidget, kein %1</translation>
    </message>
    <message>
        <source>widget class &quot;%1&quot; is not allowed</source>
        <translation>Widget-Klasse „%1“ ist nicht erlaubt</translation>
    </message>
    <message>
        <source>a %1 cannot be inside a %2</source>
        <translation>ein %1 kann nicht in einem %2 stehen</translation>
    </message>
    <message>
        <source>a main window holds one central widget</source>
        <translation>ein Hauptfenster enthält ein zentrales Widget</translation>
    </message>
    <message>
        <source>a %1 cannot hold this layout</source>
        <translation>ein %1 kann dieses Layout nicht enthalten</translation>
    </message>
    <message>
        <source>layout class &quot;%1&quot; is not allowed</source>
        <translation>Layout-Klasse „%1“ ist nicht erlaubt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds more than %2 values</source>
        <translation>„%1“ enthält mehr als %2 Werte</translation>
    </message>
    <message>
        <source>a %1 cannot be in a layout</source>
        <translation>ein %1 kann nicht in einem Layout stehen</translation>
    </message>
    <message>
        <source>property &quot;%1&quot; of a spacer cannot hold a %2</source>
        <translation>Eigenschaft „%1“ eines Abstandshalters kann kein %2 enthalten</translation>
    </message>
    <message>
        <source>property &quot;%1&quot; cannot hold a %2</source>
        <translation>Eigenschaft „%1“ kann kein %2 enthalten</translation>
    </message>
    <message>
        <source>property &quot;geometry&quot; cannot hold a %1</source>
        <translation>Eigenschaft „geometry“ kann kein %1 enthalten</translation>
    </message>
    <message>
        <source>property &quot;%1&quot; cannot hold the %2 &quot;%3&quot;</source>
        <translation>Eigenschaft „%1“ kann %2 „%3“ nicht enthalten</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>„%1“ ist keine Zahl</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a whole number from %2 to %3</source>
        <translation>„%1“ ist keine ganze Zahl von %2 bis %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither true nor false</source>
        <translation>„%1“ ist weder true noch false</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a value of %2</source>
        <translation>„%1“ ist kein Wert von %2</translation>
    </message>
    <message>
        <source>a font family is longer than %1 characters</source>
        <translation>eine Schriftfamilie ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>there is no action or menu &quot;%1&quot;</source>
        <translation>es gibt keine Aktion und kein Menü „%1“</translation>
    </message>
    <message>
        <source>there is no widget &quot;%1&quot; to be the buddy</source>
        <translation>es gibt kein Widget „%1“, das als Buddy dienen könnte</translation>
    </message>
    <message>
        <source>there is no widget &quot;%1&quot; in the tab order</source>
        <translation>es gibt kein Widget „%1“ in der Tab-Reihenfolge</translation>
    </message>
    <message>
        <source>property &quot;%1&quot; holds no value</source>
        <translation>Eigenschaft „%1“ enthält keinen Wert</translation>
    </message>
    <message>
        <source>property &quot;%1&quot; holds more than one value</source>
        <translation>Eigenschaft „%1“ enthält mehr als einen Wert</translation>
    </message>
    <message>
        <source>property &quot;%1&quot; holds rich text with %2, which is not allowed</source>
        <translation>Eigenschaft „%1“ enthält formatierten Text mit %2, was nicht erlaubt ist</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not one of the toolbar&apos;s icons</source>
        <translation>„%1“ ist keines der Symbole der Werkzeugleiste</translation>
    </message>
    <message>
        <source>namespaces are not allowed</source>
        <translation>Namensräume sind nicht erlaubt</translation>
    </message>
    <message>
        <source>attribute &quot;%1&quot; of &quot;%2&quot; is not allowed</source>
        <translation>Attribut „%1“ von „%2“ ist nicht erlaubt</translation>
    </message>
    <message>
        <source>notr is &quot;true&quot; or &quot;false&quot;, not &quot;%1&quot;</source>
        <translation>notr ist „true“ oder „false“, nicht „%1“</translation>
    </message>
    <message>
        <source>text is not allowed in &quot;%1&quot;</source>
        <translation>Text ist in „%1“ nicht erlaubt</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>the style &quot;%1&quot;</source>
        <translation>dem Stil „%1“</translation>
    </message>
    <message>
        <source>the attribute &quot;%1&quot; of &lt;%2&gt;</source>
        <translation>dem Attribut „%1“ von &lt;%2&gt;</translation>
    </message>
    <message>
        <source>a panel is loaded from a named file, on its own or into a main window</source>
        <translation>ein Panel wird aus einer benannten Datei geladen, für sich oder in ein Hauptfenster</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Load File</source>
        <translation>Datei laden</translation>
    </message>
    <message>
        <source>Load Data File</source>
        <translation>Datendatei laden</translation>
    </message>
    <message>
        <source>Save Data File</source>
        <translation>Datendatei speichern</translation>
    </message>
    <message>
        <source>Change Period</source>
        <translation>Periode ändern</translation>
    </message>
    <message>
        <source>Change Amplitude</source>
        <translation>Amplitude ändern</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>Rauschen</translation>
    </message>
    <message>
        <source>Generate Signal</source>
        <translation>Signal erzeugen</translation>
    </message>
    <message>
        <source>Export Graph</source>
        <translation>Graph exportieren</translation>
    </message>
    <message>
        <source>Sine: period %s, amplitude %s, noise %s</source>
        <translation>Sinus: Periode %s, Amplitude %s, Rauschen %s</translation>
    </message>
    <message>
        <source>on</source>
        <translation>an</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Loading the data file…</source>
        <translation>Die Datendatei wird geladen…</translation>
    </message>
    <message>
        <source>, decimal comma or point</source>
        <translation>, Dezimalkomma oder -punkt</translation>
    </message>
    <message>
        <source>Export Data</source>
        <translation>Daten exportieren</translation>
    </message>
    <message>
        <source>Sample rate of the %s file (Hz):</source>
        <translation>Abtastrate der %s-Datei (Hz):</translation>
    </message>
    <message>
        <source>Compare With</source>
        <translation>Vergleichen mit</translation>
    </message>
    <message>
        <source>Compare With Reference</source>
        <translation>Mit Referenz vergleichen</translation>
    </message>
    <message>
        <source>Clear Reference</source>
        <translation>Referenz entfernen</translation>
    </message>
    <message>
        <source>Reference: %s</source>
        <translation>Referenz: %s</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>&amp;Absolute tolerance:</source>
        <translation>&amp;Absolute Toleranz:</translation>
    </message>
    <message>
        <source>&amp;Relative tolerance:</source>
        <translation>&amp;Relative Toleranz:</translation>
    </message>
    <message>
        <source>Comparison Tolerance</source>
        <translation>Vergleichstoleranz</translation>
    </message>
    <message>
        <source>Within tolerance: |signal − reference| ≤ absolute + relative · |reference|</source>
        <translation>Innerhalb der Toleranz: |Signal − Referenz| ≤ absolut + relativ · |Referenz|</translation>
    </message>
    <message>
        <source>Tolerance: absolute %g, relative %g</source>
        <translation>Toleranz: absolut %g, relativ %g</translation>
    </message>
    <message>
        <source>%s at sample %d</source>
        <translation>%s bei Abtastwert %d</translation>
    </message>
    <message>
        <source>%s samples</source>
        <translation>%s Abtastwerte</translation>
    </message>
    <message>
        <source>%s cycles per sample, %s Hz</source>
        <translation>%s Perioden je Abtastwert, %s Hz</translation>
    </message>
    <message>
        <source>no period</source>
        <translation>keine Periode</translation>
    </message>
    <message>
        <source>%s dB</source>
        <translation>%s dB</translation>
    </message>
    <message>
        <source>No samples shown</source>
        <translation>Keine Abtastwerte angezeigt</translation>
    </message>
    <message>
        <source>All %d samples</source>
        <translation>Alle %d Abtastwerte</translation>
    </message>
    <message>
        <source>Samples %d to %d</source>
        <translation>Abtastwerte %d bis %d</translation>
    </message>
    <message>
        <source>Signal-to-noise ratio:</source>
        <translation>Signal-Rausch-Abstand:</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>The spectrum is not available: %s</source>
        <translation>Das Spektrum ist nicht verfügbar: %s</translation>
    </message>
    <message>
        <source>Frequency (Hz)</source>
        <translation>Frequenz (Hz)</translation>
    </message>
    <message>
        <source>Frequency (cycles per sample)</source>
        <translation>Frequenz (Perioden je Abtastwert)</translation>
    </message>
    <message>
        <source>%1 Hz: %2 dB</source>
        <translation>%1 Hz: %2 dB</translation>
    </message>
    <message>
        <source>%1 cycles per sample: %2 dB</source>
        <translation>%1 Perioden je Abtastwert: %2 dB</translation>
    </message>
    <message>
        <source>Magnitude, Hann window</source>
        <translation>Betrag, Hann-Fenster</translation>
    </message>
    <message>
        <source>Magnitude, no window</source>
        <translation>Betrag, ohne Fenster</translation>
    </message>
    <message>
        <source>%s: no peak, the signal is flat</source>
        <translation>%s: kein Maximum, das Signal ist flach</translation>
    </message>
    <message>
        <source>Peak: %s Hz, %s dB</source>
        <translation>Maximum: %s Hz, %s dB</translation>
    </message>
    <message>
        <source>Peak: %s cycles per sample, %s dB</source>
        <translation>Maximum: %s Perioden je Abtastwert, %s dB</translation>
    </message>
    <message>
        <source>Beyond tolerance</source>
        <translation>Außerhalb der Toleranz</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>RecentFiles</name>
    <message>
        <source>No recent files</source>
        <translation>Keine zuletzt geöffneten Dateien</translation>
    </message>
    <message>
        <source>&amp;Clear Menu</source>
        <translation>&amp;Liste leeren</translation>
    </message>
    <message>
        <source>Forget the files listed here</source>
        <translation>Die hier aufgeführten Dateien vergessen</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>HOME is not set</source>
        <translation>HOME ist nicht gesetzt</translation>
    </message>
    <message>
        <source>HOME is not an absolute path</source>
        <translation>HOME ist kein absoluter Pfad</translation>
    </message>
    <message>
        <source>HOME (%1) is not a folder that exists</source>
        <translation>HOME (%1) ist kein vorhandener Ordner</translation>
    </message>
    <message>
        <source>settings are kept for this run only: %1</source>
        <translation>die Einstellungen bleiben nur bis zum Programmende erhalten: %1</translation>
    </message>
</context>
<context>
    <name>Spectrum</name>
    <message>
        <source>FFTW, which computes the spectrum, is not installed</source>
        <translation>FFTW, das das Spektrum berechnet, ist nicht installiert</translation>
    </message>
    <message>
        <source>the spectrum is too long for the file</source>
        <translation>das Spektrum ist zu lang für die Datei</translation>
    </message>
</context>
<context>
    <name>SpectrumPanel</name>
    <message>
        <source>Spectrum — Ondavel</source>
        <translation>Spektrum — Ondavel</translation>
    </message>
    <message>
        <source>Spectrum graph</source>
        <translation>Spektrumgraph</translation>
    </message>
    <message>
        <source>Frequency (cycles per sample)</source>
        <translation>Frequenz (Perioden je Abtastwert)</translation>
    </message>
    <message>
        <source>Magnitude (dB)</source>
        <translation>Betrag (dB)</translation>
    </message>
    <message>
        <source>Magnitude spectrum</source>
        <translation>Betragsspektrum</translation>
    </message>
    <message>
        <source>&amp;Hann window</source>
        <translation>&amp;Hann-Fenster</translation>
    </message>
    <message>
        <source>Hann window</source>
        <translation>Hann-Fenster</translation>
    </message>
    <message>
        <source>Frequency in H&amp;z</source>
        <translation>Frequenz in H&amp;z</translation>
    </message>
    <message>
        <source>Frequency in hertz at the export&apos;s sample rate</source>
        <translation>Frequenz in Hertz bei der Abtastrate des Exports</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Export Graph…</source>
        <translation>Graph e&amp;xportieren…</translation>
    </message>
    <message>
        <source>Save the spectrum as it is shown, zoom included, as a PNG, PDF or SVG picture</source>
        <translation>Das Spektrum so, wie es gezeigt wird, mit Zoom, als PNG-, PDF- oder SVG-Bild speichern</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Close the spectrum window</source>
        <translation>Das Spektrumfenster schließen</translation>
    </message>
</context>
<context>
    <name>Undo</name>
    <message>
        <source>%1 %2</source>
        <comment>Undo and the step it takes back</comment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>runtime::GraphControl</name>
    <message>
        <source>No data.</source>
        <translation>Keine Daten.</translation>
    </message>
    <message>
        <source>%1 samples, values from %2 to %3.</source>
        <translation>%1 Abtastwerte, Werte von %2 bis %3.</translation>
    </message>
    <message>
        <source>%1 samples, none of them a number.</source>
        <translation>%1 Abtastwerte, keiner davon eine Zahl.</translation>
    </message>
    <message>
        <source>Shift+Left and Shift+Right: read the samples one by one (Shift+Home, Shift+End: the first and last shown). Wheel or + and -: zoom (the wheel over an axis: that axis alone). Drag or arrow keys: pan. Shift+drag or right-drag: zoom to a rectangle. Double-click or Home: all the data. Alt+Left and Alt+Right: the previous and next view.</source>
        <translation>Umschalt+Links und Umschalt+Rechts: die Werte einzeln lesen (Umschalt+Pos1, Umschalt+Ende: der erste und der letzte gezeigte). Mausrad oder + und -: zoomen (das Mausrad über einer Achse: nur diese Achse). Ziehen oder Pfeiltasten: verschieben. Umschalt+Ziehen oder Ziehen mit der rechten Taste: auf ein Rechteck zoomen. Doppelklick oder Pos1: alle Daten. Alt+Links und Alt+Rechts: die vorige und die nächste Ansicht.</translation>
    </message>
    <message>
        <source>No sample read out</source>
        <translation>Kein Wert abgelesen</translation>
    </message>
    <message>
        <source>, reference %1, difference %2</source>
        <translation>, Referenz %1, Differenz %2</translation>
    </message>
    <message>
        <source>Signal − reference</source>
        <translation>Signal − Referenz</translation>
    </message>
    <message>
        <source>|Signal − reference|</source>
        <translation>|Signal − Referenz|</translation>
    </message>
    <message>
        <source>|Difference|</source>
        <translation>|Differenz|</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Differenz</translation>
    </message>
</context>
<context>
    <name>runtime::NumericControl</name>
    <message>
        <source>%1 must be %2 to %3%4; kept %5</source>
        <translation>%1 muss %2 bis %3%4 betragen; %5 beibehalten</translation>
    </message>
    <message>
        <source>%1 takes whole numbers only, not %2; kept %3</source>
        <translation>%1 erlaubt nur ganze Zahlen, nicht %2; %3 beibehalten</translation>
    </message>
    <message>
        <source>%1 takes at most one decimal, not %2; kept %3</source>
        <translation>%1 erlaubt höchstens eine Nachkommastelle, nicht %2; %3 beibehalten</translation>
    </message>
    <message>
        <source>%1 takes at most %2 decimals, not %3; kept %4</source>
        <translation>%1 erlaubt höchstens %2 Nachkommastellen, nicht %3; %4 beibehalten</translation>
    </message>
    <message>
        <source>%1 must be a number; kept %2</source>
        <translation>%1 muss eine Zahl sein; %2 beibehalten</translation>
    </message>
    <message>
        <source>%1 must be a number, not “%2”; kept %3</source>
        <translation>%1 muss eine Zahl sein, nicht „%2“; %3 beibehalten</translation>
    </message>
</context>
</TS>
