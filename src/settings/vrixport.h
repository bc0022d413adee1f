#pragma once
// The user's import folder (ThisUser().MyVrixPort), from which the import list is filled.
#include <QString>

// Proposes "Vrixport" in the user's documents as the import folder when that folder exists.
// Runs before the user settings file is read, so [Location] ImportPath there overrides it.
void InitVrixPort();

// The import folder to use now. When the expanded MyVrixPort does not exist the user is asked
// for a folder, starting in the user's documents; a confirmed folder is kept for the rest of
// the run (never written back). On cancel the documents folder is returned.
QString GetVrixPort();
