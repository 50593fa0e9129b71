#include "DocumentTable.h"

#include <algorithm>

std::vector<DocState> gDocs;
std::vector<frmEditor1 *> gEditors;
qint16 gCurrentDoc = 0;

void InitDocumentTable()
{
    gDocs.assign(2, DocState());
    gEditors.assign(2, nullptr);
    gCurrentDoc = 0;
}

bool AnyDocOpen()
{
    return std::any_of(gDocs.begin() + std::min<std::size_t>(1, gDocs.size()), gDocs.end(),
                       [](const DocState &d) { return !d.Free; });
}
