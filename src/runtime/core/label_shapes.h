// A label's line of plain text painted from shapes kept per font: the words it says again and again
// are shaped once, a number's characters one by one, where that draws what Qt's own drawing would.
#pragma once

class QLabel;

namespace runtime {

// From now on the label paints its text from kept shapes whenever those are exactly what Qt would
// draw; any other text, font, style or alignment it paints as QLabel does. The label's text, size and
// what assistive tools read of it do not change.
void KeepLabelShapes(QLabel *label);
// Whether the label's next paint is drawn from kept shapes, its font tried first if it was not yet
// (for the tests that compare the two).
bool PaintsFromKeptShapes(QLabel *label);

} // namespace runtime
