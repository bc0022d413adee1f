// Reading the company identity from the user settings file: older and current key names.
#include "settingsfixture.h"

#include "tinifile.h"
#include "tvrixcompany.h"

namespace {
// Parses INI text in memory and reads a fresh record from it, with no file or fixture involved.
TVrixCompany ReadCompany(const QString& text) {
  TIniFile ini;
  ini.SetText(text);
  TVrixCompany c;
  // Only IniReadvars fills the record, so a key it does not read leaves its field as the record
  // started; the cases expecting empty text rely on this.
  c.IniReadvars(ini);
  return c;
}
}  // namespace

struct TCompanyKeyCase {
  const char* Name;
  const char* Text;
  // A pointer to the TVrixCompany field the case checks, so one test body serves every key.
  QString TVrixCompany::*Field;
  const char* Expected;
};

class TVrixCompanyKeys : public ::testing::TestWithParam<TCompanyKeyCase> {};

// MyOrgFax fills both fax and cell, and CompanyCell then overrides only the cell. Newsgroupext is
// read from [Location]; placed under [Company], it leaves the field empty.
TEST_P(TVrixCompanyKeys, ReadsTheKey) {
  const TCompanyKeyCase& c = GetParam();
  const TVrixCompany company = ReadCompany(QString::fromUtf8(c.Text));
  EXPECT_EQ(company.*(c.Field), QString::fromUtf8(c.Expected));
}

// Where both namings are present the new key wins, whatever its place in the text: CompanyID over
// MyCompanyID, and CompanyName over Mycompany. The old postal key is spelled MyOrgPostPostalCod;
// the full spelling MyOrgPostPostalCode is not read. CompanyDataPath becomes CompanySettings.
INSTANTIATE_TEST_SUITE_P(
    OldAndNewNaming, TVrixCompanyKeys,
    ::testing::Values(
        TCompanyKeyCase{"OnlyOldId", "[Company]\nMyCompanyID=oud\n", &TVrixCompany::CompanyID, "oud"},
        TCompanyKeyCase{"NewIdWins", "[Company]\nCompanyID=nieuw\nMyCompanyID=oud\n", &TVrixCompany::CompanyID,
                        "nieuw"},
        TCompanyKeyCase{"OldName", "[Company]\nMycompany=Kade\n", &TVrixCompany::CompanyName, "Kade"},
        TCompanyKeyCase{"NewName", "[Company]\nMycompany=Kade\nCompanyName=Kade BV\n",
                        &TVrixCompany::CompanyName, "Kade BV"},
        TCompanyKeyCase{"OldPostalCodeSpelling", "[Company]\nMyOrgPostPostalCod=3011 AA\n",
                        &TVrixCompany::CompanyPostPostalCode, "3011 AA"},
        TCompanyKeyCase{"FullSpellingIsNotAnOldKey", "[Company]\nMyOrgPostPostalCode=3011 AA\n",
                        &TVrixCompany::CompanyPostPostalCode, ""},
        TCompanyKeyCase{"OldFaxGivesFax", "[Company]\nMyOrgFax=010-1234567\n", &TVrixCompany::CompanyFax,
                        "010-1234567"},
        TCompanyKeyCase{"OldFaxGivesCell", "[Company]\nMyOrgFax=010-1234567\n", &TVrixCompany::CompanyCell,
                        "010-1234567"},
        TCompanyKeyCase{"NewCellOverridesOldFax", "[Company]\nMyOrgFax=010-1234567\nCompanyCell=06-12345678\n",
                        &TVrixCompany::CompanyCell, "06-12345678"},
        TCompanyKeyCase{"NewCellLeavesFax", "[Company]\nMyOrgFax=010-1234567\nCompanyCell=06-12345678\n",
                        &TVrixCompany::CompanyFax, "010-1234567"},
        TCompanyKeyCase{"OldRole", "[Company]\nMyRole=AR\n", &TVrixCompany::CompanyRole, "AR"},
        TCompanyKeyCase{"OldMail", "[Company]\nMyOrgEMail=info@kade.nl\n", &TVrixCompany::CompanyEMail,
                        "info@kade.nl"},
        TCompanyKeyCase{"Country", "[Company]\nCompanyCountry=NL\n", &TVrixCompany::CompanyCountry, "NL"},
        TCompanyKeyCase{"DataPathBecomesSettings", "[Company]\nCompanyDataPath=k:\\appdata\\b.ini\n",
                        &TVrixCompany::CompanySettings, "k:\\appdata\\b.ini"},
        TCompanyKeyCase{"CopyToNewsGroup", "[Location]\nSendCopyToNewsGroup=1\n",
                        &TVrixCompany::CompanyCCToNewsGroup, "1"},
        TCompanyKeyCase{"NewsgroupExt", "[Location]\nNewsgroupext=@kade.nl\n",
                        &TVrixCompany::CompanyNewsgroupExt, "@kade.nl"},
        TCompanyKeyCase{"SaveWithDescr", "[Company]\nSaveWithDescr=1\n", &TVrixCompany::CompanySaveWithDescr,
                        "1"},
        TCompanyKeyCase{"NewsgroupIsNotACompanyKey", "[Company]\nNewsgroupext=@kade.nl\n",
                        &TVrixCompany::CompanyNewsgroupExt, ""}),
    [](const auto& p) { return std::string(p.param.Name); });

// Each old MyCompany and MyOrg key lands in its Company field when it is the only naming present.
TEST(TVrixCompanyOldNaming, EveryOldKeyReachesItsField) {
  const TVrixCompany c = ReadCompany(QStringLiteral(
      "[Company]\nMyCompanyDescription=architecten\nMyCompanyWebsite=www.kade.nl\nMyCompanyBtnLogo=logo.png\n"
      "MyOrgStreetAddress=Kade 1\nMyOrgStreetPostalCode=3011 AB\nMyOrgPostAddress=Postbus 2\nMyOrgCity=Rotterdam\n"
      "MyOrgTel=010-7654321\n"));
  EXPECT_EQ(c.CompanyDescription, QStringLiteral("architecten"));
  EXPECT_EQ(c.CompanyWebsite, QStringLiteral("www.kade.nl"));
  EXPECT_EQ(c.CompanyBtnLogo, QStringLiteral("logo.png"));
  EXPECT_EQ(c.CompanyStreetAddress, QStringLiteral("Kade 1"));
  EXPECT_EQ(c.CompanyStreetPostalCode, QStringLiteral("3011 AB"));
  EXPECT_EQ(c.CompanyPostAddress, QStringLiteral("Postbus 2"));
  EXPECT_EQ(c.CompanyCity, QStringLiteral("Rotterdam"));
  EXPECT_EQ(c.CompanyTel, QStringLiteral("010-7654321"));
}

// Keys absent from the text leave the record's earlier values as they were; only CompanyCity
// changes here.
TEST(TVrixCompanyOldNaming, AbsentKeysKeepTheRecord) {
  TIniFile ini;
  ini.SetText(QStringLiteral("[Company]\nCompanyCity=Delft\n"));
  TVrixCompany c;
  c.CompanyName = QStringLiteral("vooraf");
  c.CompanyFax = QStringLiteral("015-1");
  c.IniReadvars(ini);
  EXPECT_EQ(c.CompanyName, QStringLiteral("vooraf"));
  EXPECT_EQ(c.CompanyFax, QStringLiteral("015-1"));
  EXPECT_EQ(c.CompanyCity, QStringLiteral("Delft"));
}

// These tests read a real file through the fixture's drive and environment and check the messages
// shown.
class TVrixCompanyFileTest : public SettingsFixture {};

TEST_F(TVrixCompanyFileTest, ExpandsTheFileNameAndKeepsIt) {
  const QString local =
      WriteDriveFile(QStringLiteral("Appdata/Users/jan/VRIX/vrixversie.ini"), QStringLiteral("[Company]\nCompanyID=K1\n"));
  TVrixCompany c;
  // %VRIXDRIVE% and %username% expand through the fixture's variables to the file written above.
  // Nothing is shown, and the expanded name is kept in CompanyInifilename.
  c.IniRead(QStringLiteral("%VRIXDRIVE%\\Appdata\\Users\\%username%\\VRIX\\vrixversie.ini"));
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();
  EXPECT_EQ(c.CompanyID, QStringLiteral("K1"));
  EXPECT_EQ(c.CompanyInifilename, local);
}

TEST_F(TVrixCompanyFileTest, MissingFileNamesGivenAndExpandedName) {
  TVrixCompany c;
  c.CompanyID = QStringLiteral("vooraf");
  // A file that does not exist gives one message naming both the name as given and its expansion
  // on the drive. The record keeps its values, and the kept file name stays empty.
  c.IniRead(QStringLiteral("%VRIXDRIVE%\\Appdata\\%username%.ini"));
  EXPECT_EQ(Ui.Texts(), QStringList{QStringLiteral("VrixCompany.IniRead: %VRIXDRIVE%\\Appdata\\%username%.ini "
                                                   "(K:\\Appdata\\jan.ini) bestaat niet!")});
  EXPECT_EQ(c.CompanyID, QStringLiteral("vooraf"));
  EXPECT_TRUE(c.CompanyInifilename.isEmpty());
}
