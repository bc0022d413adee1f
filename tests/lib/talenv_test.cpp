/*
 * Tests EnvironmentVariablesExpand, which replaces %name% references in a string in place,
 * matching names ignoring case. Besides real variables it supplies computed names: a K: default
 * for VRIXDRIVE, AppDataQX, LocalAppDataQX, userprofileName, publisher and ApplicationFirstname.
 * Names are expanded in a fixed order, so a value may bring in a later name but not an earlier
 * one. Any '%' left at the end causes one plain message holding the expanded text.
 * ExpandedEnvironmentVariables returns an expanded copy, and GetEnvVar looks names up ignoring
 * case, trying the exact spelling first.
 */
#include "talenv.h"
#include "qtprint.h"

#include "libtestenv.h"
#include "scriptedinteraction.h"
#include "tallocations.h"

#include <gtest/gtest.h>

namespace {
// The message is this text, ending in CRLF, followed directly by the text after expansion.
const QString Unknown = QStringLiteral("Variable unknown in EnvironmentVariablesExpand\r\n");

class ExpandTest : public ::testing::Test {
protected:
  // The program path feeds the computed names: %publisher% gives "Morvane" and
  // %ApplicationFirstname% gives "VrixVersie".
  void SetUp() override { SetProgramFilePath(QStringLiteral("C:\\Program Files\\Morvane\\VrixVersie.exe")); }
  // The path is cleared so that no later test sees it.
  void TearDown() override { SetProgramFilePath(QString()); }
  TScriptedInteraction ui;
};

struct TExpandCase {
  const char* Name;
  QString Text;
  QString Expected;
  bool Message;  // the unknown-variable message is shown with the expanded text
};

class ExpandCases : public ExpandTest, public ::testing::WithParamInterface<TExpandCase> {};

TEST_P(ExpandCases, ExpandsInPlaceAndReportsLeftoverPercent) {
  // VRIXDrive is set empty, so the K: default applies. The other entries give Windows-style values
  // for the cases to expand.
  const TCleanEnv env{{"ProgramData", QStringLiteral("C:\\ProgramData")},
                      {"username", QStringLiteral("jan")},
                      {"userprofile", QStringLiteral("C:\\Users\\jan.smit")},
                      {"homepath", QStringLiteral("\\Users\\jan.smit")},
                      {"homedrive", QStringLiteral("C:")},
                      {"AppData", QStringLiteral("C:\\Users\\jan.smit\\AppData\\Roaming")},
                      {"LocalAppData", QStringLiteral("C:\\Users\\jan.smit\\AppData\\Local")},
                      {"VRIXDrive", QString()}};
  const TExpandCase& c = GetParam();
  QString text = c.Text;
  EnvironmentVariablesExpand(text);
  EXPECT_EQ(text, c.Expected);
  // The message repeats the text after expansion, so a known name beside an unknown one appears
  // already replaced.
  if (c.Message)
    EXPECT_EQ(ui.Texts("Plain"), QStringList{Unknown + c.Expected});
  else
    EXPECT_TRUE(ui.Shown.isEmpty());
}

// AppDataQX and LocalAppDataQX add "\Quillane" to their base, and userprofileName is the last part
// of userprofile. A lone '%' with no reference still causes the message.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpandCases,
    ::testing::Values(
        TExpandCase{"NoPercent", QStringLiteral("k:\\publ\\x.pdf"), QStringLiteral("k:\\publ\\x.pdf"), false},
        TExpandCase{"Empty", QString(), QString(), false},
        TExpandCase{"DriveDefault", QStringLiteral("%VRIXDRIVE%\\Index"), QStringLiteral("K:\\Index"), false},
        TExpandCase{"CaseMixes", QStringLiteral("%appdata%|%AppData%|%APPDATA%"),
                    QStringLiteral("C:\\Users\\jan.smit\\AppData\\Roaming|C:\\Users\\jan.smit\\AppData\\Roaming|"
                                   "C:\\Users\\jan.smit\\AppData\\Roaming"),
                    false},
        TExpandCase{"AppDataQX", QStringLiteral("%AppDataQX%\\a"),
                    QStringLiteral("C:\\Users\\jan.smit\\AppData\\Roaming\\Quillane\\a"), false},
        TExpandCase{"LocalAppDataQX", QStringLiteral("%localappdataqx%|%LOCALAPPDATA%"),
                    QStringLiteral("C:\\Users\\jan.smit\\AppData\\Local\\Quillane|C:\\Users\\jan.smit\\AppData\\Local"),
                    false},
        TExpandCase{"UserprofileName", QStringLiteral("%userprofileName%/%USERPROFILE%"),
                    QStringLiteral("jan.smit/C:\\Users\\jan.smit"), false},
        TExpandCase{"ComputedNames", QStringLiteral("%ProgramData%\\%publisher%\\%ApplicationFirstname%.ini"),
                    QStringLiteral("C:\\ProgramData\\Morvane\\VrixVersie.ini"), false},
        TExpandCase{"UserAndHome", QStringLiteral("%USERNAME%@%homedrive%%homepath%"),
                    QStringLiteral("jan@C:\\Users\\jan.smit"), false},
        TExpandCase{"UnknownReference", QStringLiteral("%FOO%\\x"), QStringLiteral("%FOO%\\x"), true},
        TExpandCase{"LiteralPercent", QStringLiteral("50%"), QStringLiteral("50%"), true},
        TExpandCase{"KnownNextToUnknown", QStringLiteral("%VRIXDRIVE%\\%FOO%"), QStringLiteral("K:\\%FOO%"), true}),
    [](const auto& param) { return std::string(param.param.Name); });

// The variable is set under a different spelling from the reference, and it is still found and
// replaces the K: default.
TEST_F(ExpandTest, DriveVariableOverridesDefault) {
  const TCleanEnv env{{"VRIXDRIVE", QStringLiteral("P:")}};
  EXPECT_EQ(ExpandedEnvironmentVariables(QStringLiteral("%VRIXDRIVE%\\Index")), QStringLiteral("P:\\Index"));
  EXPECT_TRUE(ui.Shown.isEmpty());
}

TEST_F(ExpandTest, UnsetPlainVariableBecomesEmpty) {
  // With the Windows variables unset, known names expand to empty text rather than staying as
  // %name%. No '%' is left, so no message is shown.
  const TCleanEnv env{VRIX_NO_WINDOWS_VARS};
  EXPECT_EQ(ExpandedEnvironmentVariables(QStringLiteral("[%ProgramData%][%homedrive%][%userprofileName%]")),
            QStringLiteral("[][][]"));
  EXPECT_TRUE(ui.Shown.isEmpty());
}

TEST_F(ExpandTest, ValueBringingAnEarlierNameStaysUnexpanded) {
  // homedrive (8th) comes before VRIXdrive (13th): its reference is not expanded any more.
  const TCleanEnv env{{"VRIXDrive", QStringLiteral("%homedrive%")}, {"homedrive", QStringLiteral("H:")}};
  // %VRIXDRIVE% gives "%homedrive%", but homedrive's turn has already passed; the reference stays,
  // and the leftover '%' brings the message.
  EXPECT_EQ(ExpandedEnvironmentVariables(QStringLiteral("%VRIXDRIVE%\\x")), QStringLiteral("%homedrive%\\x"));
  EXPECT_EQ(ui.Texts("Plain"), QStringList{Unknown + QStringLiteral("%homedrive%\\x")});
}

TEST_F(ExpandTest, ValueBringingALaterNameIsExpanded) {
  // homedrive is expanded first and gives %VRIXDRIVE%, which its own later turn then replaces with
  // Q:.
  const TCleanEnv env{{"homedrive", QStringLiteral("%VRIXDRIVE%")}, {"VRIXDrive", QStringLiteral("Q:")}};
  EXPECT_EQ(ExpandedEnvironmentVariables(QStringLiteral("%HOMEDRIVE%\\x")), QStringLiteral("Q:\\x"));
  EXPECT_TRUE(ui.Shown.isEmpty());
}

TEST_F(ExpandTest, ValueHoldingItsOwnReferenceIsExpandedOneLevelFurther) {
  const TCleanEnv env{{"homepath", QStringLiteral("%homepath%\\b")}};
  // Expansion goes exactly one level further and then stops: the result is "%homepath%\b\b", not
  // an endless repetition, and the leftover '%' brings the message.
  EXPECT_EQ(ExpandedEnvironmentVariables(QStringLiteral("%homepath%")), QStringLiteral("%homepath%\\b\\b"));
  EXPECT_EQ(ui.Texts("Plain"), QStringList{Unknown + QStringLiteral("%homepath%\\b\\b")});
}

TEST_F(ExpandTest, CopyLeavesArgumentAlone) {
  const TCleanEnv env{{"VRIXDrive", QString()}};
  const QString formula = QStringLiteral("%VRIXDRIVE%\\Apps");
  EXPECT_EQ(ExpandedEnvironmentVariables(formula), QStringLiteral("K:\\Apps"));
  // The copying form leaves its argument as written.
  EXPECT_EQ(formula, QStringLiteral("%VRIXDRIVE%\\Apps"));
}

// "VrixTestVar" finds "VRIXTESTVAR" ignoring case. Once the exact spelling is also set, that one
// is returned. An unknown or empty name gives an empty string.
TEST(GetEnvVar, LooksUpNamesIgnoringCaseExactSpellingFirst) {
  const TCleanEnv env{{"VRIXTESTVAR", QStringLiteral("upper")}, {"vrixOther", QStringLiteral("o")}};
  EXPECT_EQ(GetEnvVar(QStringLiteral("VrixTestVar")), QStringLiteral("upper"));
  EXPECT_EQ(GetEnvVar(QStringLiteral("VRIXOTHER")), QStringLiteral("o"));
  EXPECT_EQ(GetEnvVar(QStringLiteral("VrixNotSetAnywhere")), QString());
  EXPECT_EQ(GetEnvVar(QString()), QString());
  const TScopedEnv exact("VrixTestVar", QStringLiteral("exact"));
  EXPECT_EQ(GetEnvVar(QStringLiteral("VrixTestVar")), QStringLiteral("exact"));
}
}  // namespace
