/*
 * Fills the process-wide company record from a user settings file. IniRead expands environment
 * references in the given name, maps it to a local path and hands an open TIniFile to IniReadvars.
 * IniReadvars overwrites a field only where its key is present. ThisUserIniOpen reads this same
 * file into the user record too.
 */
#include "tvrixcompany.h"

#include "localpath.h"
#include "talenv.h"
#include "tinifile.h"
#include "userinteraction.h"

#include <QFileInfo>

TVrixCompany& ThisCompany() {
  // A function-local static, built on first call; tests reset it by assigning a fresh record.
  static TVrixCompany company;
  return company;
}

void TVrixCompany::IniRead(const QString& Afilename) {
  const QString expanded = ExpandedEnvironmentVariables(Afilename);
  const QString local = LocalPath(expanded);
  // Both the raw and the expanded name go into the message, so a variable that expanded to nothing
  // shows as empty parentheses.
  if (expanded.isEmpty() || !QFileInfo(local).isFile()) {
    ShowPlainMessage(QStringLiteral("VrixCompany.IniRead: %1 (%2) bestaat niet!").arg(Afilename, expanded));
    return;
  }
  const TIniFile ini(local);
  IniReadvars(ini);
}

void TVrixCompany::IniReadvars(const TIniFile& ini) {
  const QString company = QStringLiteral("Company");
  const QString location = QStringLiteral("Location");
  // Each read passes the field itself as default, so a missing key keeps the value from before,
  // whether that is the constructor's empty string or an earlier read.
  auto read = [&](const QString& section, const char* key, QString& field) {
    field = ini.ReadString(section, QString::fromLatin1(key), field);
  };

  // The older naming. The mobile number had no key of its own: it came from MyOrgFax.
  read(company, "MyCompanyID", CompanyID);
  read(company, "Mycompany", CompanyName);
  read(company, "MyCompanyDescription", CompanyDescription);
  read(company, "MyCompanyWebsite", CompanyWebsite);
  read(company, "MyCompanyBtnLogo", CompanyBtnLogo);
  read(company, "MyRole", CompanyRole);
  read(company, "MyOrgStreetAddress", CompanyStreetAddress);
  read(company, "MyOrgStreetPostalCode", CompanyStreetPostalCode);
  read(company, "MyOrgPostAddress", CompanyPostAddress);
  read(company, "MyOrgPostPostalCod", CompanyPostPostalCode);  // spelled so in the files
  read(company, "MyOrgCity", CompanyCity);
  read(company, "CompanyCountry", CompanyCountry);
  read(company, "MyOrgTel", CompanyTel);
  read(company, "MyOrgFax", CompanyFax);
  read(company, "MyOrgFax", CompanyCell);
  read(company, "MyOrgEMail", CompanyEMail);
  read(location, "SendCopyToNewsGroup", CompanyCCToNewsGroup);
  read(company, "CompanyDataPath", CompanySettings);
  // Set between the two passes; the current keys below do not touch it.
  CompanyInifilename = ini.FileName();

  // The current naming, with the older result as default.
  read(company, "CompanyID", CompanyID);
  read(company, "CompanyName", CompanyName);
  read(company, "CompanyDescription", CompanyDescription);
  read(company, "CompanyWebsite", CompanyWebsite);
  read(company, "CompanyBtnLogo", CompanyBtnLogo);
  read(company, "CompanyRole", CompanyRole);
  read(company, "CompanyStreetAddress", CompanyStreetAddress);
  read(company, "CompanyStreetPostalCode", CompanyStreetPostalCode);
  read(company, "CompanyPostAddress", CompanyPostAddress);
  read(company, "CompanyPostPostalCode", CompanyPostPostalCode);
  read(company, "CompanyCity", CompanyCity);
  read(company, "CompanyCountry", CompanyCountry);
  read(company, "CompanyTel", CompanyTel);
  read(company, "CompanyFax", CompanyFax);
  read(company, "CompanyCell", CompanyCell);
  read(company, "CompanyEMail", CompanyEMail);
  read(location, "SendCopyToNewsGroup", CompanyCCToNewsGroup);
  read(location, "Newsgroupext", CompanyNewsgroupExt);
  read(company, "SaveWithDescr", CompanySaveWithDescr);
}
