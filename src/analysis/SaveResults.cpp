#include "SaveResults.h"

void SaveTextAndResult(const QString &)
{
}
