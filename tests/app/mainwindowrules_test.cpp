// The panel and font rules of the main window, and the command line.
#include "apptestenv.h"
#include "commandline.h"
#include "mainwindowrules.h"

namespace {

struct TLeftCase {
  int Width;
  const char* Button;
  bool Preview;
  int NewWidth;
  const char* NewButton;
};

TEST(LeftPanelButton, OpensCollapsesAndWidens) {
  const TLeftCase cases[] = {
      {32, ">", false, 248, "<"},   // narrow: opens to normal
      {100, ">", true, 248, "<"},   // below normal: normal, also with the preview on
      {300, ">", true, 600, "<"},   // wide enough and the preview on: wide
      {300, ">", false, 248, "<"},  // wide enough, no preview: normal
      {700, ">", true, 248, "<"},   // already wider than wide: normal
      {248, "<", false, 32, ">"},   // open at normal: collapses
      {200, "<", true, 32, ">"},
      {600, "<", true, 248, "<"},   // wide: back to normal
  };
  for (const TLeftCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + c.Button);
    const TLeftPanelState s = LeftPanelButtonClick({c.Width, QString::fromLatin1(c.Button)}, c.Preview);
    EXPECT_EQ(s.Width, c.NewWidth);
    EXPECT_EQ(s.Button, QString::fromLatin1(c.NewButton));
  }
  const TLeftPanelState r = LeftPanelResized({10, QStringLiteral("<")});
  EXPECT_EQ(r.Width, 32);
  EXPECT_EQ(r.Button, QStringLiteral(">"));
  EXPECT_EQ(LeftPanelResized({300, QStringLiteral("<")}).Width, 300);
}

TEST(RightPanelButton, CollapsesAndReturnsToItsWidth) {
  TRightPanelState s{280, 280, QStringLiteral(">")};
  s = RightPanelButtonClick(s, true);
  EXPECT_EQ(s.Width, 22);
  EXPECT_EQ(s.Button, QStringLiteral("<"));
  s = RightPanelButtonClick(s, false);  // 22 is not remembered
  EXPECT_EQ(s.Width, 280);
  EXPECT_EQ(s.Button, QStringLiteral(">"));
}

TEST(FontSize, CyclesFromEightToThirteen) {
  QList<int> seen;
  int size = 11;
  for (int i = 0; i < 7; ++i) seen.append(size = NextFontSize(size));
  EXPECT_EQ(seen, (QList<int>{12, 13, 8, 9, 10, 11, 12}));
  EXPECT_EQ(NextFontSize(20), 8);
}

TEST(CommandLine, ProjectAuthorDrawingAndOptions) {
  TCommandLine cl = ParseCommandLine({"1234", "ABC", "101", "extra"});
  EXPECT_EQ(cl.Project(), QStringLiteral("1234"));
  EXPECT_EQ(cl.Author(), QStringLiteral("ABC"));
  EXPECT_EQ(cl.Drawing(), QStringLiteral("101"));
  EXPECT_EQ(cl.Positional.size(), 3);  // further arguments are ignored
  EXPECT_FALSE(cl.NoSplashHold);
  EXPECT_EQ(cl.CloseMessagesAfterMs, -1);
  EXPECT_FALSE(cl.QuitWhenReady);

  cl = ParseCommandLine({"--no-splash-hold", "1234 School", "--close-messages-after", "250"});
  EXPECT_TRUE(cl.NoSplashHold);
  EXPECT_EQ(cl.CloseMessagesAfterMs, 250);
  EXPECT_EQ(cl.Positional, QStringList{"1234 School"});

  cl = ParseCommandLine({"4001", "--quit-when-ready"});
  EXPECT_TRUE(cl.QuitWhenReady);
  EXPECT_EQ(cl.Positional, QStringList{"4001"});
  EXPECT_TRUE(cl.Unknown.isEmpty());

  cl = ParseCommandLine({"--close-messages-after=0", "--bogus", "--close-messages-after", "x"});
  EXPECT_EQ(cl.CloseMessagesAfterMs, 0);
  EXPECT_EQ(cl.Unknown, (QStringList{"--bogus", "--close-messages-after"}));
  EXPECT_TRUE(cl.Positional.isEmpty());
}

}  // namespace
