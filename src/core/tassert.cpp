// The trace sink and the assertion report.
#include "core/tassert.h"

#include "core/tmessage.h"

namespace {

// The platform's debug sink: this build has no debugger channel, so the text is dropped.
void PlatformTrace(const TStr&) {}

}  // namespace

void Trace(TStr text) {
  PlatformTrace(TStr(text));
}

void ReportAssertion(TStr expression, TStr message, TStr file, int32_t line) {
  try {
    TStr report;
    if (!message.IsEmpty()) report = message + "\n";
    if (!expression.IsEmpty())
      report += TStr("Expression '") + expression + "' in File '" + file + "' in Line " +
                Format("%d", line) + " is FALSE!";
    else
      report += TStr("in File '") + file + "' in Line " + Format("%d", line);
    ShowMessageBox(report, "Assertion", kMessageWarning);
  } catch (...) {
    // A report must never stop the program.
  }
}
