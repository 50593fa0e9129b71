/*
 * Hands out document slots and looks them up. gDocs and gEditors run in parallel, so whatever
 * resizes one must resize the other. Searches start at slot 1, which lets 0 stand for "none".
 */
#include "DocumentTable.h"

#include <algorithm>

std::vector<DocState> gDocs;
std::vector<QPointer<frmEditor1>> gEditors;
qint16 gCurrentDoc = 0;
bool gSplitterDragging = false;

void InitDocumentTable()
{
    gDocs.assign(2, DocState());
    gEditors.assign(2, {});
    gCurrentDoc = 0;
}

bool AnyDocOpen()
{
    // The min keeps the start within an empty table, where begin() + 1 would lie past the end.
    return std::any_of(gDocs.begin() + std::min<std::size_t>(1, gDocs.size()), gDocs.end(),
                       [](const DocState &d) { return !d.Free; });
}

qint16 FindDocument(const QString &path)
{
    for (std::size_t s = 1; s < gDocs.size(); ++s)
        if (!gDocs[s].Free && gDocs[s].FileName == path)
            return static_cast<qint16>(s);
    return 0;
}

qint16 AllocDocSlot()
{
    for (std::size_t s = 1; s < gDocs.size(); ++s) {
        if (gDocs[s].Free) {
            gDocs[s].Free = false;
            return static_cast<qint16>(s);
        }
    }
    DocState added;
    added.Free = false;
    gDocs.push_back(added);
    // The new slot's window pointer is null until a window is made for it.
    gEditors.resize(gDocs.size());
    return static_cast<qint16>(gDocs.size() - 1);
}

QString UntitledCaption(qint16 slot)
{
    return QStringLiteral("無題：") + QString::number(slot);
}
