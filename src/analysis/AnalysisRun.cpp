#include "AnalysisRun.h"

void RunAnalysis()
{
}
