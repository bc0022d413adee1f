// Several listeners of one moment: each hears while its owner lives, in any order of
// subscribing; a listener that throws stops the ones after it.
#include "talerrors.h"
#include "tlistenerlist.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using TTextList = TListenerList<const QString&>;

TEST(ListenerList, EveryListenerHearsWhicheverSubscribedFirst) {
  for (const bool tokenFirst : {true, false}) {
    SCOPED_TRACE(tokenFirst ? "token first" : "context first");
    TTextList list;
    QObject context;
    QStringList heard;
    TSubscription token;
    const auto byToken = [&] { token = list.Subscribe([&](const QString& t) { heard.append("token:" + t); }); };
    const auto byContext = [&] { list.Subscribe(&context, [&](const QString& t) { heard.append("context:" + t); }); };
    if (tokenFirst) {
      byToken();
      byContext();
    } else {
      byContext();
      byToken();
    }
    list.Notify(QStringLiteral("a"));
    heard.sort();
    EXPECT_EQ(heard, QStringList({"context:a", "token:a"}));
    EXPECT_EQ(list.ListenerCount(), 2);
  }
}

TEST(ListenerList, ASubscriptionEndedByItsOwnerIsNotCalled) {
  TTextList list;
  QStringList heard;
  auto context = std::make_unique<QObject>();
  list.Subscribe(context.get(), [&](const QString& t) { heard.append("context:" + t); });
  std::optional<TSubscription> token(list.Subscribe([&](const QString& t) { heard.append("token:" + t); }));
  TSubscription ended = list.Subscribe([&](const QString& t) { heard.append("ended:" + t); });
  TSubscription kept = list.Subscribe([&](const QString& t) { heard.append("kept:" + t); });
  ended.End();
  ended.End();  // twice is harmless
  EXPECT_FALSE(ended.Active());
  list.Notify(QStringLiteral("1"));
  EXPECT_EQ(heard, QStringList({"context:1", "token:1", "kept:1"}));

  heard.clear();
  context.reset();
  token.reset();
  list.Notify(QStringLiteral("2"));
  EXPECT_EQ(heard, QStringList({"kept:2"}));
  EXPECT_EQ(list.ListenerCount(), 1);

  // A moved subscription ends with its new owner, not with the old one.
  heard.clear();
  {
    TSubscription moved = std::move(kept);
    EXPECT_FALSE(kept.Active());
    list.Notify(QStringLiteral("3"));
  }
  list.Notify(QStringLiteral("4"));
  EXPECT_EQ(heard, QStringList({"kept:3"}));
}

TEST(ListenerList, AThrowingListenerStopsTheOnesAfterIt) {
  TListenerList<int> list;
  QStringList heard;
  TSubscriptions subs;
  subs.push_back(list.Subscribe([&](int) { heard.append("first"); }));
  subs.push_back(list.Subscribe([&](int n) {
    heard.append("refuses");
    if (n > 0) Abort();
  }));
  subs.push_back(list.Subscribe([&](int) { heard.append("last"); }));
  EXPECT_THROW(list.Notify(1), EAbort);
  EXPECT_EQ(heard, QStringList({"first", "refuses"}));
  // The list stays usable after the throw.
  heard.clear();
  list.Notify(0);
  EXPECT_EQ(heard, QStringList({"first", "refuses", "last"}));
}

TEST(ListenerList, SubscriptionsChangedWhileNotifying) {
  TListenerList<> list;
  QStringList heard;
  TSubscription later, added;
  // The first listener ends the one after it and ends itself, and adds a new one.
  TSubscription first = list.Subscribe([&] {
    heard.append("first");
    later.End();
    first.End();
    if (!added.Active()) added = list.Subscribe([&] { heard.append("added"); });
  });
  later = list.Subscribe([&] { heard.append("later"); });
  list.Notify();
  EXPECT_EQ(heard, QStringList({"first"}));  // the ended one not, the new one next time
  heard.clear();
  list.Notify();
  EXPECT_EQ(heard, QStringList({"added"}));
}

TEST(ListenerList, ASubscriptionOutlivingItsListEndsQuietly) {
  TSubscription token;
  {
    TListenerList<> list;
    token = list.Subscribe([] {});
    EXPECT_TRUE(token.Active());
  }
  EXPECT_FALSE(token.Active());
  token.End();
}

}  // namespace
