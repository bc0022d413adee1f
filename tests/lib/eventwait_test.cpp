// Waiting with the events running: what is queued during the wait runs, and the hold asks
// for its start again after each wait, so a start moved during the wait is honoured.
#include "eventwait.h"

#include <QObject>
#include <QTimer>

namespace {

class EventWaitTest : public ::testing::Test {
protected:
  QObject Timers;  // context of every timer of a test: none outlives the fixture
};

TEST_F(EventWaitTest, EventsRunDuringTheWait) {
  bool ran = false;
  QTimer::singleShot(0, &Timers, [&ran] { ran = true; });
  WaitRunningEvents(30);
  EXPECT_TRUE(ran);
}

TEST_F(EventWaitTest, HoldAsksForItsStartAgainAfterEveryWait) {
  const int hold = 60;
  QDateTime from = QDateTime::currentDateTime();
  int asked = 0;
  bool moved = false;
  // During the first wait the start moves into the past: the hold is then over.
  QTimer::singleShot(0, &Timers, [&] {
    from = QDateTime::currentDateTime().addMSecs(-10 * hold);
    moved = true;
  });
  WaitUntilHeld([&] {
    ++asked;
    return from;
  }, hold);
  EXPECT_TRUE(moved);
  EXPECT_EQ(asked, 2);
}

TEST_F(EventWaitTest, NoStartNoHold) {
  bool ran = false;
  QTimer::singleShot(0, &Timers, [&ran] { ran = true; });
  WaitUntilHeld([] { return QDateTime(); }, 10000);
  EXPECT_FALSE(ran);  // returned without running any event
}

}  // namespace
