/*
 * Defines the shared search state, starting with case ignored and direction up.
 */
#include "SearchState.h"

QString gSearchText;
bool gSearchCaseSensitive = false;
qint16 gSearchDirection = 0;
qint64 gSearchLastStart = 0;
bool gSearchFresh = false;
