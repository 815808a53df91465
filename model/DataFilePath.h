#pragma once
// Data-file names as scenarios store them: written on other systems, they may
// use '\' between folders and another letter case than the files on disk.

#include "model/String.h"

// The path to open for a data-file name: looked for in the current folder
// first, then in the scenario's folder; '\' counts as '/', and where no file
// has exactly that name, one whose name differs only in letter case is taken.
// False for a name that climbs out of those folders ("..", an absolute path),
// or that names no file but a folder, a pipe or a device: the names come from
// files that peers send. A name that matches no file
// comes back with '/' separators, so that opening it fails in the usual way.
bool ResolveDataFilePath(const String& name, const String& scenarioFolder, String& path);

// The folder part of a file path ("" for a bare name).
String FolderOfPath(const String& path);
