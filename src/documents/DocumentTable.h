// The document table: one entry per slot, slot 0 never used. A slot number identifies a
// document everywhere; its editor window carries the number in its tag.
#pragma once

#include <QPointer>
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
extern std::vector<QPointer<frmEditor1>> gEditors; // the window of each slot, same bounds; null when none
extern qint16 gCurrentDoc;                 // slot of the editor activated last, 0 before any
extern bool gSplitterDragging;               // true from a press on a splitter bar to the drop

// Bounds 0 to 1, slot 1 free.
void InitDocumentTable();

// True when any slot from 1 up is in use.
bool AnyDocOpen();

// The first slot in use whose FileName equals the path exactly; 0 when there is none.
qint16 FindDocument(const QString &path);

// The lowest free slot, now in use with its other fields as they were; when none is free,
// both arrays grow by one slot, keeping every entry, and the new slot is returned.
qint16 AllocDocSlot();

// The untitled caption of a slot: "無題：" and the slot number.
QString UntitledCaption(qint16 slot);
