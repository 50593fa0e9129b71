#include "SearchState.h"

QString gSearchText;
bool gSearchCaseSensitive = false;
qint16 gSearchDirection = 0;
int gSearchLastStart = 0;
bool gSearchFresh = false;
