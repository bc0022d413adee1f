/*
 * Holds the process-wide user record and fills it from a user settings file. InitUserIniCandidates
 * must run first so that the four candidate paths are set. IniRead then checks the file, opens it
 * and lets IniReadVars read each section. The [Activity] values are read in a guarded step that
 * reports a failure instead of aborting. Most fields keep their previous value when their key is
 * missing.
 */
#include "tvrixuser.h"

#include "localpath.h"
#include "tallocations.h"
#include "tinifile.h"
#include "userinteraction.h"

#include <QFileInfo>
#include <exception>

TVrixUser& ThisUser() {
  static TVrixUser user;
  return user;
}

void InitUserIniCandidates() {
  const TUserIniCandidates c = ExpandUserIniCandidates();
  TVrixUser& u = ThisUser();
  // Only the candidate paths are set here; every other field of the user record keeps its value.
  u.RoamingIni = c.RoamingIni;
  u.RoamingIniVrix = c.RoamingIniVrix;
  u.ServerIniVrix = c.ServerIniVrix;
  u.ServerIni = c.ServerIni;
}

QString ThroughSingleByteCodePage(const QString& text) {
  // Windows-1252 holds every character it can encode and decode back unchanged.
  QString out;
  out.reserve(text.size());
  for (QChar ch : text) {
    const QString one(ch);
    // Each character is encoded and decoded on its own, so one that fails the round trip is
    // dropped without affecting its neighbours: a three-character text whose middle character
    // fails comes back two characters long.
    if (TIniFile::DecodeSettingsText(TIniFile::EncodeWindows1252(one)) == one) out.append(ch);
  }
  return out;
}

void TVrixUser::IniRead(const QString& Afilename) {
  const QString local = LocalPath(Afilename);
  // An empty name is refused before the file test, and a refused name leaves UserIniFilename and
  // every other field as they were.
  if (Afilename.isEmpty() || !QFileInfo(local).isFile()) {
    ShowPlainMessage(QStringLiteral("VRIXuser bestaat niet!:\n(%1)").arg(Afilename));
    return;
  }
  const TIniFile ini(local);
  IniReadVars(ini);
  // Overwrites the name IniReadVars took from the TIniFile, so after IniRead the record holds the
  // name exactly as it was passed in.
  UserIniFilename = Afilename;
}

void TVrixUser::IniReadVars(const TIniFile& ini) {
  UserIniFilename = ini.FileName();
  const QString user = QStringLiteral("User");
  const QString location = QStringLiteral("Location");
  Username = ini.ReadString(user, QStringLiteral("Username"), Username);
  Myname = ini.ReadString(user, QStringLiteral("Myname"), Myname);
  MyFirstname = ini.ReadString(user, QStringLiteral("MyFirstname"), MyFirstname);
  MyLastname = ini.ReadString(user, QStringLiteral("MyLastname"), MyLastname);
  MyInitials = ini.ReadString(user, QStringLiteral("Myinitials"), MyInitials);
  MyEmail = ini.ReadString(user, QStringLiteral("MyEmail"), MyEmail);
  Author = ini.ReadString(user, QStringLiteral("Author"), Author);
  Userlevel = ini.ReadInteger(user, QStringLiteral("Userlevel"), Userlevel);
  UserID = ini.ReadString(user, QStringLiteral("UserID"), UserID);
  MyGoogleLocation = ini.ReadString(location, QStringLiteral("MyGoogleLocation"), MyGoogleLocation);
  MyProjects = ini.ReadString(location, QStringLiteral("MyProjectspath"), MyProjects);

  // Read between the location keys, so a failure in [Activity] still lets the import, scan, SMS
  // and FTP keys below be read.
  iniReadSessionVars(ini);

  MyVrixPort = ini.ReadString(location, QStringLiteral("ImportPath"), MyVrixPort);
  MyScans = ini.ReadString(location, QStringLiteral("ImportScans"), MyScans);
  MyDropbox = ini.ReadString(location, QStringLiteral("Dropboxpath"), MyDropbox);
  MyAppSroot = ini.ReadString(location, QStringLiteral("MyAppsRoot"), MyAppSroot);
  // The stored text is filtered too, so after this call MenuOptions holds only characters that
  // survive the single-byte round trip, even when the key is missing.
  MenuOptions = ThroughSingleByteCodePage(ini.ReadString(user, QStringLiteral("MenuOptions"), MenuOptions));
  // Unlike the other keys, these defaults are fixed letters rather than the field's current value,
  // so a file without the key resets the field to "P" (and to "X" below).
  DefaultPublishOut = ini.ReadString(user, QStringLiteral("DefaultPublishOut"), QStringLiteral("P"));
  DefaultPublishIn = ini.ReadString(user, QStringLiteral("DefaultPublishIn"), QStringLiteral("X"));

  const QString sms = QStringLiteral("Sms");
  MySmsUser = ini.ReadString(sms, QStringLiteral("SmsUser"), MySmsUser);
  MySmsFrom = ini.ReadString(sms, QStringLiteral("SmsFrom"), MySmsFrom);
  MySmsPassword = ini.ReadString(sms, QStringLiteral("SmsPassword"), MySmsPassword);

  const QString ftp = QStringLiteral("FTP");
  MyFtpSite = ini.ReadString(ftp, QStringLiteral("FTPSite"), MyFtpSite);
  MyFtpUser = ini.ReadString(ftp, QStringLiteral("FTPuser"), MyFtpUser);
  MyFtpPassword = ini.ReadString(ftp, QStringLiteral("FTPpassword"), MyFtpPassword);
  MyFtpPasswords = ini.ReadString(ftp, QStringLiteral("FTPpasswords"), MyFtpPasswords);
  MyFtpDir = ini.ReadString(ftp, QStringLiteral("FTPdir"), MyFtpDir);
  MyFtpProjTemplDir = ini.ReadString(ftp, QStringLiteral("ProjTemplDir"), MyFtpProjTemplDir);

  // The candidates are filled before any user settings file is opened; an empty one means
  // the start-up order was broken.
  if (RoamingIni.isEmpty())
    ShowPlainMessage(QStringLiteral("ThisUser instellingen hadden hier al geprogrammeerd moeten zijn"));
}

void TVrixUser::ReadSessionKeys(const TIniFile& ini) {
  const QString activity = QStringLiteral("Activity");
  MyProjectsSet = ini.ReadString(activity, QStringLiteral("MyProjectsSet"), MyProjectsSet);
  MyProjectsWwwSet = ini.ReadString(activity, QStringLiteral("MyProjectsWwwSet"), MyProjectsWwwSet);
  // Any values assigned before an exception in this sequence stay set; only the keys after the
  // failing one keep their old values.
  MyFolderindex = ini.ReadInteger(activity, QStringLiteral("MyFolderindex"), MyFolderindex);
  MyLastProject = ini.ReadString(activity, QStringLiteral("MyLastProject"), MyLastProject);
  MyLastAlias = ini.ReadString(activity, QStringLiteral("MyLastAlias"), MyLastAlias);
  MyLastTabStr = ini.ReadString(activity, QStringLiteral("MyLastTabStr"), MyLastTabStr);
}

void TVrixUser::iniReadSessionVars(const TIniFile& ini) {
  // The session values only decide where the main window resumes; a failure here must not
  // stop the rest of the user settings from being read.
  try {
    ReadSessionKeys(ini);
  } catch (const std::exception&) {
    // The inner guard covers building and showing the detailed message; if that throws, a fixed
    // text without the file name or project values is shown instead.
    try {
      ShowPlainMessage(QStringLiteral("Exception Sessionvars %1: project:%2, lastalias:%3, MylastTabstr:%4.")
                           .arg(ini.FileName(), MyLastProject, MyLastAlias, MyLastTabStr));
    } catch (const std::exception&) {
      ShowPlainMessage(QStringLiteral("Oeps something went wrong in iniReadSessionvars"));
    }
  }
}
