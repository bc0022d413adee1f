#pragma once
// Register values (a drawing number, a document identifier, a project or author code) become
// file and folder names in the archive. Such a value must name one entry inside the folder it
// is put in: a value holding a path delimiter, a drive colon, ".." or a wildcard could write
// outside that folder, or turn a file mask into one that matches other drawings' files; one
// that is empty or only dots names the folder itself or its parent. Every archive file name
// built from a register value passes one of these checks first, and a name built from a value
// and an extension is checked whole (ArchiveFileName).
// The rule itself (IsSafeFileNamePart, UnsafeFileNameMessage) is the library's, shared with
// the register.
#include "safefilename.h"

#include <QString>

// Shows the warning and returns false when `value` is not safe; returns true otherwise.
bool CheckFileNamePart(const QString& value);

// As CheckFileNamePart, but stops the operation in progress with the silent abort (EAbort)
// after the warning, so nothing is written.
void RequireFileNamePart(const QString& value);

// The name the archive gives a file: `stem` (a drawing number or a bare identifier) followed by
// `extension` (of the file it is made from, dot included, case kept). The stem and the whole
// name must both be safe ("." + ".pdf" is a hidden file, "." + "." the parent folder): when
// they are not, the warning is shown and the result is empty, and nothing may be written.
QString ArchiveFileName(const QString& stem, const QString& extension);
