// The program's translations read without Qt: the compiled catalogue the window uses
// (ondavel_LANGUAGE.qm), chosen for the user's language as Qt chooses it, so that the command line
// speaks the window's language before, or without, any Qt.
#pragma once

namespace runtime {

// The translation of text in context (UTF-8), as the catalogue for the user's language has it; null
// when there is no catalogue, no such message or an empty translation. Valid for the whole run.
const char *CatalogueText(const char *context, const char *text);
// Whether the two printf formats have the same conversions in the same order ("%d", "%s", "%lld"):
// a translation must keep them, or formatting it would read the arguments wrongly.
bool SameConversions(const char *format, const char *other);

} // namespace runtime
