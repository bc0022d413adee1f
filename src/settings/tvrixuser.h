#pragma once
// The user record: who the user is, the user's folders, the session values the program
// resumes with, and the four candidate locations of the user settings file.
// MySmsPassword, MyFtpPassword and MyFtpPasswords hold credentials: no report, listing,
// log line or message of the program shows them.
#include <QString>
#include <QStringList>

class TIniFile;

struct TVrixUser {
  QString UserIniFilename;  // the user settings file read last
  QString UserID;
  QString Username;
  QString Myname;
  QString MyFirstname;
  QString MyLastname;
  QString MyInitials;
  QString MyEmail;
  QString Author;
  int Userlevel = 0;
  QString MyGoogleLocation;
  QString MyProjectsSet;
  QString MyProjectsWwwSet;
  QStringList MyProjectTitles;
  int MyFolderindex = 0;
  QString MyLastProject;
  QString MyLastAlias;
  QString MyLastTabStr;
  QString MyVrixPort;  // the user's import folder; may hold %Name% references
  QString MyScans;
  QString MyProjects;
  QString MyDropbox;
  QString MyAppSroot;
  QString MenuOptions;
  QString DefaultPublishOut;
  QString DefaultPublishIn;
  QString RoamingIni;  // the four user INI candidates (InitUserIniCandidates)
  QString RoamingIniVrix;
  QString ServerIni;
  QString ServerIniVrix;
  QString MySmsUser;
  QString MySmsFrom;
  QString MySmsPassword;
  QString MyFtpSite;
  QString MyFtpUser;
  QString MyFtpPassword;
  QString MyFtpPasswords;
  QString MyFtpDir;
  QString MyFtpProjTemplDir;
  QString MyTempDir;
  QString FilenameIni;

  // Reads the user settings file `Afilename` (a Windows path from a setting) when it exists;
  // otherwise says so and leaves the record unchanged.
  void IniRead(const QString& Afilename);
  // Reads every key of the user settings file from `ini`; a missing key keeps the field.
  void IniReadVars(const TIniFile& ini);
  // Reads the session values ([Activity]) as a guarded step: a failure is reported and
  // reading goes on.
  void iniReadSessionVars(const TIniFile& ini);

private:
  void ReadSessionKeys(const TIniFile& ini);
};

// The one user record of the process.
TVrixUser& ThisUser();

// Expands the four formulas of the user settings file candidates into ThisUser().
void InitUserIniCandidates();

// Passes a text through the system's single-byte code page (Windows-1252): characters that
// code page cannot hold are lost.
QString ThroughSingleByteCodePage(const QString& text);
