// Writing the main window's layout into the user's program INI on closing.
#include "settingsfixture.h"

#include "localpath.h"
#include "tallocations.h"
#include "tinifile.h"
#include "vrixlayout.h"

#include <QFile>

// ReadBack returns the user application INI as UTF-8 text, or "<absent>" when it cannot be opened,
// so a missing file fails with a readable value.
class VrixLayoutTest : public SettingsFixture {
protected:
  QString ReadBack() const {
    QFile f(Drive.Path(UserAppIni));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<absent>");
  }
};

TEST_F(VrixLayoutTest, CreatesTheMissingFileWithTheLayout) {
  // Checks the premise first: GetTalUserAppIni must map to the fixture's UserAppIni, otherwise
  // ReadBack would be looking at another file.
  ASSERT_EQ(LocalPath(GetTalUserAppIni()), Drive.Path(UserAppIni));
  ASSERT_TRUE(WriteLayout({210, 340, {80, 250, 0}}));
  // The exact output is expected: CRLF line ends, a blank line between sections, and a column
  // width of 0 written out rather than skipped.
  EXPECT_EQ(ReadBack(), QStringLiteral("[Layout]\r\nLeftPanelWidth=210\r\nRightPanelWidth=340\r\n\r\n"
                                       "[Projects]\r\nColumnwidth0=80\r\nColumnwidth1=250\r\nColumnwidth2=0\r\n"));
}

TEST_F(VrixLayoutTest, KeepsTheRestOfAnExistingFile) {
  // The existing [layout] and leftpanelwidth differ in case from the names WriteLayout uses. The
  // checks expect that value replaced and Other kept, so section and key names match without
  // regard to case.
  Drive.MakeFile(UserAppIni,
                 "; posities\r\n[FormVrixVersie0=96DPI(True,0,0,1920,1080)]\r\nTop=10\r\n"
                 "[layout]\r\nleftpanelwidth=1\r\nOther=x\r\n[VRIXroaming]\r\nRoamingBuffer=buf\r\n");
  ASSERT_TRUE(WriteLayout({200, 300, {90}}));
  const TIniFile ini(Drive.Path(UserAppIni));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Layout"), QStringLiteral("LeftPanelWidth"), -1), 200);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Layout"), QStringLiteral("RightPanelWidth"), -1), 300);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Projects"), QStringLiteral("Columnwidth0"), -1), 90);
  EXPECT_EQ(ini.ReadString(QStringLiteral("Layout"), QStringLiteral("Other"), QString()), QStringLiteral("x"));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormVrixVersie0=96DPI(True,0,0,1920,1080)"), QStringLiteral("Top"), -1),
            10);
  // The roaming buffer section is still expected to read back after the rewrite, and the leading
  // comment line is expected to stay first.
  EXPECT_EQ(GetTalUserUploadbuffer(), QStringLiteral("buf"));
  EXPECT_TRUE(ReadBack().startsWith(QStringLiteral("; posities\r\n")));
}
