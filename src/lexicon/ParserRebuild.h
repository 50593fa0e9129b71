// After a word has been added: the parser built again from the project, as the build form
// builds it (its backup, and the previous parser put back when the build fails), with its
// progress in the status bar, and then the editor window's text analysed with the new one.
#pragma once

class frmEditor1;

// True when the parser was built; the build's own message has been shown otherwise.
bool rebuildParserAndAnalyse(frmEditor1 *editor);
