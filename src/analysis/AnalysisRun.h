// Running the analyzer over the current document.
#pragma once

void RunAnalysis();
