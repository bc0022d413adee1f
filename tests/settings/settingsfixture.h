#pragma once
// A Windows-like installation on a temporary project drive K: for the settings tests:
// the program lives in K:\Apps\vrixversie, the user "jan" has his profile, roaming data and
// documents under K:\Users\jan, and the records start as at process start.
#include "scriptedinteraction.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <vector>

class SettingsFixture : public ::testing::Test {
protected:
  SettingsFixture();
  ~SettingsFixture() override;

  // Writes the program INI beside the program file; `companyDataPath` names the company
  // data file, `extra` is appended as it stands.
  void WriteProgramIni(const QString& companyDataPath, const QByteArray& extra = QByteArray());
  // Writes a file on the drive from text written with "\n" line ends (stored with "\r\n").
  QString WriteDriveFile(const QString& relative, const QString& text);

  // The file locations of this installation, as paths on the temporary drive.
  static inline const QString ProgramIni = QStringLiteral("Apps/vrixversie/vrixversie.ini");
  static inline const QString CompanyData = QStringLiteral("Appdata/bedrijf.ini");
  static inline const QString CompanyDataSetting = QStringLiteral("K:\\Appdata\\bedrijf.ini");
  static inline const QString RoamingIniVrix = QStringLiteral("Users/jan/AppData/Roaming/Morvane/VRIX/vrix.ini");
  static inline const QString ServerIniVrix = QStringLiteral("Appdata/Users/jan/VRIX/vrixversie.ini");
  static inline const QString UserAppIni =
      QStringLiteral("Users/jan/AppData/Roaming/Morvane/vrixversie/vrixversie.ini");

  TTempDrive Drive;
  TScriptedInteraction Ui;

private:
  std::vector<std::unique_ptr<TScopedEnv>> FEnv;
};
