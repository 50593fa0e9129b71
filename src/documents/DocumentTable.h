// The document table: one entry per slot, slot 0 never used. A slot number identifies a
// document everywhere; its editor window carries the number in its tag.
#pragma once

#include <QString>
#include <vector>

class frmEditor1;

struct DocState {
    bool Free = true;
    bool TextChanged = false;
    bool ResultChanged = false;
    QString FileName;
    bool LayoutReady = false;
};

extern std::vector<DocState> gDocs;       // slots 0 .. upper bound
extern std::vector<frmEditor1 *> gEditors; // the editor window of each slot, same bounds
extern qint16 gCurrentDoc;                 // slot of the editor activated last, 0 before any

// Bounds 0 to 1, slot 1 free.
void InitDocumentTable();

// True when any slot from 1 up is in use.
bool AnyDocOpen();
