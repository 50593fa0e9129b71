// Whether a folder may serve as the analyzer's root. The workbench writes and deletes files
// in its lib folder and a parser build moves that folder aside, so a root derived from a
// program path such as /usr/local/bin/cbf (root /usr/local/) must never be taken.
#pragma once

#include <QString>

enum class RootProblem {
    None,
    Missing,        // no root, or no program where it should be: the analyzer is not installed
    NotAnalyzerRoot // the folder is there but is not an analyzer's: never written to
};

struct RootCheck {
    RootProblem problem = RootProblem::None;
    QString reason; // in Japanese, for the user; empty when accepted
};

// Accepts `root` (ending in a separator) when the program is a file in its bin folder and its
// lib folder, where there is one, holds a profile or only files the workbench and the parser
// build put there. Both paths are taken as given: resolve relative ones first.
RootCheck checkAnalyzerRoot(const QString &root, const QString &program);

// The analyzer's root folder and program as the settings name them, a relative path lying
// below the application folder.
QString analyzerRoot();
QString analyzerProgram();
