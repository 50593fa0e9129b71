// Running the analyzer over the current document: the exchange files in the lib folder
// below the analyzer's root, the run, and the output in the window's result views.
#pragma once

#include "AnalyzerCommand.h"

#include <optional>

void RunAnalysis();

// Fixes the target window, prepares lib/temp.txt and the working folder, and returns the
// command to run; none when the run is not to take place (the user has been told why).
std::optional<AnalyzerCommandLine> PrepareAnalyzerRun();

// Fills the result list of the window in `slot` from lib/outtemp.txt and shows it.
void ReadOutput(qint16 slot);
