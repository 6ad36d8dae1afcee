// What the end-to-end driver and its font probe in Tessaly.exe agree on: the driver posts the
// request to a top-level window of the program; the probe, a message hook inside the program,
// writes a line for the window and each window inside it into shared memory:
//   id TAB class TAB font face TAB characters without a glyph TAB text overflows (0 or 1) LF
// The characters are those of the window's text (of a list view or header: its items' texts)
// that the window's font (WM_GETFONT) has no glyph for; overflow is a static text that needs more
// room in that font than its control has.
#pragma once

namespace e2e {

constexpr wchar_t kFontProbeMessage[] = L"TessalyE2EFontProbe";
// Shared memory holding the report: UTF-16, NUL-terminated.
constexpr wchar_t kFontReportName[] = L"TessalyE2EFontReport";
constexpr unsigned kFontReportBytes = 1u << 18;
// The hook procedure that the library exports.
constexpr char kFontProbeHookName[] = "FontProbeHookProc";

}  // namespace e2e
