#pragma once
// The company identity the user works for, read from the user settings file.
#include <QString>
#include <cstdint>

class TIniFile;

struct TVrixCompany {
  QString CompanyInifilename;
  QString CompanyID;
  QString CompanyName;
  QString CompanyDescription;
  QString CompanyBtnLogo;
  QString CompanyWebsite;
  QString CompanyStreetAddress;
  QString CompanyStreetPostalCode;
  QString CompanyPostAddress;
  QString CompanyPostPostalCode;
  QString CompanyCity;
  QString CompanyCountry;
  QString CompanyRole;
  QString CompanyProjectNewsMail;
  QString CompanyEMail;
  QString CompanyTel;
  QString CompanyFax;
  QString CompanyCell;
  QString CompanyCCToNewsGroup;
  QString CompanyNewsgroupExt;
  QString CompanySaveWithDescr;
  QString CompanySettings;
  QString FilenameIni;
  std::uint8_t Switch = 0;  // up to eight on/off switches, one bit each

  // Reads the company identity from `Afilename` (expanded first) when that file exists;
  // otherwise says so and leaves the record unchanged.
  void IniRead(const QString& Afilename);
  // Reads the older key names first, then the current ones with the older result as
  // default, so a current key wins where both are present.
  void IniReadvars(const TIniFile& ini);
};

// The one company record of the process.
TVrixCompany& ThisCompany();
