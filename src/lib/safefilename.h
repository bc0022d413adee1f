#pragma once
// The one rule for register values that become file names in the archive (a drawing number,
// a document identifier, a project or author code): such a value must name one entry inside
// the folder it is put in. A path delimiter, a drive colon, ".." or a wildcard could write
// outside that folder, or turn a file mask into one that matches other drawings' files;
// control characters cannot be in a name. The register refuses such a drawing number before
// it is stored, with the same rule and words the archive uses.
#include <QString>

// True when `value` can be used as (the first part of) a name inside a folder.
bool IsSafeFileNamePart(const QString& value);

// The Dutch message shown when `value` is refused.
QString UnsafeFileNameMessage(const QString& value);
