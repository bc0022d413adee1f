// Errors: the silent abort passes every error handler and is never reported; other errors
// are reported with their text, a user-facing error with its message as it stands.
#include "guardedcall.h"
#include "qtprint.h"
#include "scriptedinteraction.h"
#include "talerrors.h"

#include <functional>
#include <stdexcept>

namespace {

// One row per kind of error: ran is the result ReportUnlessAbort must return, and reported holds
// the texts the handler must receive, in order.
struct TThrowCase {
  const char* name;
  std::function<void()> work;
  bool ran;
  QStringList reported;
};

TEST(ReportUnlessAbort, ReportsEveryErrorButTheSilentAbort) {
  const TThrowCase cases[] = {
      {"nothing", [] {}, true, {}},
      {"abort", [] { Abort(); }, false, {}},
      {"user error", [] { throw EVrixError(QStringLiteral("Tekening 101 niet gevonden")); }, false,
       {"Tekening 101 niet gevonden"}},
      {"library error", [] { throw std::runtime_error("disk full"); }, false, {"disk full"}},
      {"programming error", [] { throw EProgramError(QStringLiteral("broken")); }, false, {"broken"}},
  };
  for (const TThrowCase& c : cases) {
    // A fresh list for each case, so a report from one case cannot be counted in the next.
    QStringList reported;
    const bool ran = ReportUnlessAbort(c.work, [&reported](const QString& t) { reported.append(t); });
    EXPECT_EQ(ran, c.ran) << c.name;
    EXPECT_EQ(reported, c.reported) << c.name;
  }
}

// Passes only if the inner catch of std::exception skips what Abort throws, so that only a catch
// of EAbort takes it.
TEST(ReportUnlessAbort, AnErrorHandlerDoesNotTakeTheAbortForAnError) {
  bool takenForError = false;
  bool abortArrived = false;
  try {
    try {
      Abort();
    } catch (const std::exception&) {
      takenForError = true;
    }
  } catch (const EAbort&) {
    abortArrived = true;
  }
  EXPECT_FALSE(takenForError);
  EXPECT_TRUE(abortArrived);
}

TEST(GuardedCall, ShowsAnErrorBoxButStaysQuietOnAbort) {
  // ui.Shown collects the boxes that GuardedCall shows while ui lives.
  TScriptedInteraction ui;
  EXPECT_FALSE(GuardedCall([] { Abort(); }));
  EXPECT_TRUE(ui.Shown.isEmpty());
  EXPECT_FALSE(GuardedCall([] { throw EVrixError(QStringLiteral("Sleutel bestaat al")); }));
  // This is ASSERT rather than EXPECT, so that Shown[0] is never read from an empty list.
  ASSERT_EQ(ui.Shown.size(), 1);
  EXPECT_EQ(ui.Shown[0].Kind, QStringLiteral("Error"));
  EXPECT_EQ(ui.Shown[0].Text, QStringLiteral("Sleutel bestaat al"));
}

}  // namespace
