#pragma once
// The expert reports of the settings, as texts; the main window shows them. None of them
// shows the user's credentials (MySmsPassword, MyFtpPassword, MyFtpPasswords).
#include <QDateTime>
#include <QString>
#include <QStringList>

// The settings report: twelve entries, each a label, the value, "<" and a line break.
QString IniinfoText();
// Adds the settings report to the log window (kept only in expert mode), then shows it.
void Iniinfo();

// Values of the local-values listing that belong to the main window.
struct TLocalVarsArgs {
  QDateTime Vroegste;  // earliest and latest revision dates of the revision calendar
  QDateTime Laatste;
  QString TempStr;     // the main window's scratch text
  QString plakstring;
  int Int_Panelrigh = 0;  // right panel width
  int Int_Panelleft = 0;  // left panel width
  QString HttpWWW;           // GetHttpWWW
  QString ProjectIndexPath;  // GetProjectIndexPath
};

// The local-values listing: one "label\t=value" line per value, labels padded to 23
// characters. The "VRIXport" line asks for the import folder when it does not exist.
QStringList TellLocalVarsLines(const TLocalVarsArgs& args);

// The Windows-info listing: roaming buffer, company data file, import folder and the
// environment report.
QStringList WindowsInfoLines();
