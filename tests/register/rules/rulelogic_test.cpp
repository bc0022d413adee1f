// The rules that need no register: revision letters, the bulk revision's proposal, the
// revision dialog's date rules and the pick lists of the drawing grid.
#include "dbgridpicklist.h"
#include "revisionletters.h"
#include "rulesfixture.h"
#include "taldate.h"
#include "wijzdialog.h"

// The cases pin NextWijz to the next character code: "Z" gives "[", an empty letter starts at "A",
// "!" stays "!", and "AB" yields "B", so only the expected texts here define multi-character
// behaviour.
TEST(RevisionLetters, NextWijzFollowsTheCharacterCodes) {
  const struct {
    const char* last;
    const char* next;
  } cases[] = {
      {"", "A"}, {"A", "B"}, {"Y", "Z"}, {"Z", "["}, {"!", "!"}, {"AB", "B"}, {"1", "2"}, {"a", "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    EXPECT_EQ(NextWijz(QString::fromLatin1(c.last)), QString::fromLatin1(c.next));
  }
}

// Each case is checked twice, as the proposal and as the letter NextWijz makes of it: {"C","C"}
// proposes "C" and so "D", mixed letters propose "!" which stays "!", and an empty selection
// proposes "." which becomes "/".
TEST(RevisionLetters, BulkProposalIsTheCommonLetterOrThePlaceholder) {
  const struct {
    QStringList tekwaks;
    const char* proposal;
    const char* letter;
  } cases[] = {
      {{}, ".", "/"},                     // nothing selected: caption "Wijziging /"
      {{"C", "C"}, "C", "D"},
      {{"C", "E"}, "!", "!"},
      {{""}, "", "A"},                    // one drawing without any letter
      {{"", "C"}, "!", "!"},
      {{"C", "C", "E", "C"}, "!", "!"},   // a placeholder is never undone
      {{"!", "!"}, "!", "!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tekwaks.join(u',').toStdString());
    EXPECT_EQ(WijzigingProposal(c.tekwaks), QString::fromLatin1(c.proposal));
    EXPECT_EQ(NextWijz(WijzigingProposal(c.tekwaks)), QString::fromLatin1(c.letter));
  }
}

TEST(FormWijzRules, CaptionDateAndAcceptance) {
  // Reset first so the expected date texts do not depend on a format an earlier test left set.
  ResetApplicationShortDateFormat();
  EXPECT_EQ(FormWijzCaption(QStringLiteral("D")), QStringLiteral("Wijziging D"));
  EXPECT_EQ(FormWijzCaption(QStringLiteral("/")), QStringLiteral("Wijziging /"));

  const QDate today(2024, 3, 5);
  // An empty or blank previous input falls back to today, here 5 March 2024 as "05-03-2024"; a
  // valid earlier date is returned unchanged.
  EXPECT_EQ(FormWijzDateText(QString(), today), QStringLiteral("05-03-2024"));
  EXPECT_EQ(FormWijzDateText(QStringLiteral("  "), today), QStringLiteral("05-03-2024"));
  EXPECT_EQ(FormWijzDateText(QStringLiteral("01-02-2023"), today), QStringLiteral("01-02-2023"));
  // A previous input that is no date is kept: OK then refuses it.
  EXPECT_EQ(FormWijzDateText(QStringLiteral("morgen"), today), QStringLiteral("morgen"));

  // Short forms such as "5-3-24" pass, while impossible days (31 February, 32 January) are refused
  // along with empty and non-date text.
  const struct {
    const char* text;
    bool accepted;
  } dates[] = {{"05-03-2024", true}, {"5-3-24", true}, {"", false}, {"morgen", false}, {"31-02-2024", false}, {"32-01-2024", false}};
  for (const auto& d : dates) {
    SCOPED_TRACE(d.text);
    EXPECT_EQ(FormWijzDateAccepted(QString::fromLatin1(d.text)), d.accepted);
  }
}

TEST(DrawingGridPickLists, FieldsAndLogLine) {
  // The drawing-mark field matches in either case; other fields such as "schaal" and "fase" get no
  // pick list.
  EXPECT_EQ(GridPickListOfField(QStringLiteral("p")), TGridPickList::DrawingMark);
  EXPECT_EQ(GridPickListOfField(QStringLiteral("P")), TGridPickList::DrawingMark);
  EXPECT_EQ(GridPickListOfField(QStringLiteral("s")), TGridPickList::DrawingStatus);
  EXPECT_EQ(GridPickListOfField(QStringLiteral("schaal")), TGridPickList::None);
  EXPECT_EQ(GridPickListOfField(QStringLiteral("fase")), TGridPickList::None);
  // The log text joins grid name, count and list name with no separators.
  EXPECT_EQ(SetPicklistLogText(QStringLiteral("DBGridTek"), 7, QStringLiteral("Status")),
            QStringLiteral("DBGridTekSetPicklist:7items inStatus"));
}
