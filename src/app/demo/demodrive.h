#pragma once
// Lays out a demo project drive for VRIXversie: the program's INI files beside the program,
// the company data file, a user settings file, the network settings file naming an SQLite
// register, the register itself with three projects, and real PDF files in the history
// archive and the publication tree.
//
// Nothing that exists is ever overwritten: a file is written only when it is missing, and the
// register and the archive are made only while the drive is new (a marker file, written
// last, says the layout is complete; after that only missing settings files are restored).
#include <QString>
#include <QStringList>

struct TDemoDriveOptions {
  QString DriveRoot;   // the folder that stands for drive K:
  QString ProgramDir;  // the folder of the program (its INI, language.ini, authors.txt)
  QString ProgramName = QStringLiteral("vrixversie");
  QString UserName;    // the account name (%username%)
};

struct TDemoDriveResult {
  QStringList Written;  // files written by this run
  QStringList Kept;     // files that existed and were left alone
  bool RegisterMade = false;
};

// Lays out the drive. Raises EVrixError when a file cannot be written.
TDemoDriveResult MakeDemoDrive(const TDemoDriveOptions& options);
