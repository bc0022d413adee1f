#pragma once
// Register values (a drawing number, a document identifier, a project or author code) become
// file and folder names in the archive. Such a value must name one entry inside the folder it
// is put in: a value holding a path delimiter, a drive colon, ".." or a wildcard could write
// outside that folder, or turn a file mask into one that matches other drawings' files.
// Every archive file name built from a register value passes one of these checks first.
#include <QString>

// True when `value` can be used as (the first part of) a name inside a folder.
bool IsSafeFileNamePart(const QString& value);

// The Dutch message shown when `value` is refused.
QString UnsafeFileNameMessage(const QString& value);

// Shows the warning and returns false when `value` is not safe; returns true otherwise.
bool CheckFileNamePart(const QString& value);

// As CheckFileNamePart, but stops the operation in progress with the silent abort (EAbort)
// after the warning, so nothing is written.
void RequireFileNamePart(const QString& value);
