// Running the analyzer over the current document: the exchange files in the lib folder
// below the analyzer's root, the run, and the output in the window's result views.
#pragma once

#include "analysis/AnalyzerCommand.h"

#include <optional>

void RunAnalysis();

// Fixes the target window, prepares lib/temp.txt and the working folder, and returns the
// command to run; none when the run is not to take place (the user has been told why).
std::optional<AnalyzerCommandLine> PrepareAnalyzerRun();

// Reads lib/outtemp.txt beside the window (asking first when it is larger than the limit
// of the settings, cancellable with Esc), then shows it in the result pane and the result
// list of the window in `slot`, which share the one decoded copy.
void ReadOutput(qint16 slot);
