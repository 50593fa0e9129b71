// QString front of the CP932 codec: the workbench converts every byte string through these.
#pragma once

#include "Cp932.h"

#include <QByteArray>
#include <QString>

QString fromShiftJis(QByteArrayView bytes, cp932::DecodeStats *stats = nullptr);
QByteArray toShiftJis(QStringView text, cp932::EncodeStats *stats = nullptr);
