// What the find dialog and F3 remember between searches.
#pragma once

#include <QString>

enum : qint16 { kSearchUp = 0, kSearchDown = 1 };

extern QString gSearchText;
extern bool gSearchCaseSensitive;
extern qint16 gSearchDirection;
extern qint64 gSearchLastStart; // wide enough for a position in an output of hundreds of megabytes
extern bool gSearchFresh;
