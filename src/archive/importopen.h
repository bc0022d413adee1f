#pragma once
// Whether a file of the import list may be opened with its program by a double click.
// Dropped files come from anywhere (mail, shares, downloads): documents and folders open,
// but nothing that would run as a program does — a file with the executable bit, a launcher
// (.desktop, .lnk, .url), a script or a Windows program (.exe, .bat, .cmd, ...).
// A file whose executable bit is set counts as a program when it begins as one (an ELF or
// Windows program, or a script with "#!"): shares mounted from Windows often show the bit
// on every document.
#include <QString>

bool MayOpenImportFile(const QString& path);
// The Dutch message shown when `path` is refused.
QString RefusedOpenMessage(const QString& path);
