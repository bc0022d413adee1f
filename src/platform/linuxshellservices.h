#pragma once
// The shell services on Linux desktops (freedesktop.org conventions):
//  - the program registered for an extension: the file's MIME type, its default application
//    (`xdg-mime query default`, or the mimeapps.list files when xdg-utils is not installed)
//    and that application's .desktop Exec line;
//  - opening a document or folder: `xdg-open`, or the default application's Exec line when
//    xdg-open is not installed;
//  - programs are started with an argument list, never through a shell.
#include "shellservices.h"

class TLinuxShellServices : public TShellServices {
public:
  QString OpenCommand(const QString& extension) override;
  bool OpenDocument(const QString& localFile) override;
  bool OpenFolder(const QString& localFolder) override;
  int RunHidden(const QString& localFile, const QStringList& parameters,
                const QString& workingFolder) override;
  QString ProgramsMenuDir() override;
  QString LoggedOnUserName() override;

  // The desktop file id of the default application for a MIME type ("org.gnome.Evince.desktop").
  static QString DefaultApplication(const QString& mimeType);
  // The full path of an installed .desktop file; empty when it is not installed.
  static QString DesktopFilePath(const QString& desktopId);
  // The Exec line of a .desktop file, with the general escapes (\s, \\, ...) resolved.
  static QString DesktopExec(const QString& desktopFile);
  // The argument list of an Exec line for opening `localFile`: quoting resolved, %f %F %u %U
  // replaced by the file (which is appended when the line has none), other field codes dropped.
  static QStringList ExecArguments(const QString& exec, const QString& localFile);

private:
  bool OpenWithDesktop(const QString& localPath, const QString& mimeType);
};
