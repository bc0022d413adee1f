#pragma once
// The one rule for register values that become file names in the archive (a drawing number,
// a document identifier, a project or author code), and for the whole names the archive
// builds from them (a number or identifier with an extension): such a name must name one
// entry inside the folder it is put in. A path delimiter, a drive colon, ".." or a wildcard
// could write outside that folder, or turn a file mask into one that matches other drawings'
// files; control characters cannot be in a name. A name that is empty or only dots (and
// blanks, which the share drops at the end of a name) names the folder itself or its parent;
// a name beginning with a dot is a hidden file that the program's own listings skip. The
// register refuses such a drawing number before it is stored, with the same rule and words
// the archive uses.
#include <QString>

// True when `value` can be used as a name, or the first part of one, inside a folder.
bool IsSafeFileNamePart(const QString& value);

// The Dutch message shown when `value` is refused.
QString UnsafeFileNameMessage(const QString& value);
