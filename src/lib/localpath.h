#pragma once
// Settings hold Windows paths ("k:\publ\", "%VRIXDRIVE%\Apps\..."). LocalPath turns such a
// text into a path of the running system; every file operation of the program goes through it.
//
// On Linux: backslashes become "/"; a drive "X:" becomes the folder named by the environment
// variable VRIX_DRIVE_X when it is set, else "/mnt/x"; a component that does not exist with
// its exact case is matched ignoring case against the folder's entries (as on the Windows
// share). Components that do not exist at all are kept as written. A trailing separator is kept.
// On Windows the text only gets native separators.
#include <QString>

QString LocalPath(const QString& settingPath);

// The folder a drive letter maps to on this system ("K" -> $VRIX_DRIVE_K or /mnt/k).
QString DriveRoot(QChar driveLetter);

// Gives the Windows variables of the expansion (AppData, LocalAppData, ProgramData, username,
// userprofile, homedrive, homepath) their XDG equivalents when they are unset. Run once at start.
void InitWindowsEnvironmentFromXdg();
