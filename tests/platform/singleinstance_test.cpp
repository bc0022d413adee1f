// One program per user: a lock held by a program that does not answer is reported as "not
// found"; once it is free the next start is the first; lock and socket live in the user's
// runtime folder.
#include "singleinstance.h"
#include "testenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString UniqueName(const char* what) {
  return QStringLiteral("VRIXVERSIE-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(QString::fromLatin1(what));
}

TEST(SingleInstance, LockWithoutAnAnsweringProgramIsNotFound) {
  const QString name = UniqueName("held");
  QLockFile held(TSingleInstance::SocketPath(name) + QStringLiteral(".lock"));
  ASSERT_TRUE(held.tryLock(0));
  TSingleInstance second(name);
  EXPECT_EQ(second.Acquire(300), TSingleInstance::TState::RunningNotFound);
  held.unlock();
  // Once the lock is free the next start is the first.
  TSingleInstance third(name);
  EXPECT_EQ(third.Acquire(300), TSingleInstance::TState::First);
  third.Release();
}

TEST(SingleInstance, NameAndPlaceArePerUser) {
  EXPECT_TRUE(TSingleInstance::DefaultName().startsWith(QStringLiteral("VRIXVERSIE-")));
  EXPECT_TRUE(TSingleInstance::DefaultName().endsWith(qEnvironmentVariable("username")));
  QTemporaryDir runtime;
  TScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
  EXPECT_EQ(TSingleInstance::SocketPath(QStringLiteral("X")), runtime.path() + QStringLiteral("/X"));
}

// Without a runtime folder the place includes the display: two sessions of one user do not
// share a lock; the same display does. A private folder made by someone else is not used.
TEST(SingleInstance, WithoutARuntimeFolderThePlaceIsPerDisplay) {
  QTemporaryDir temp;
  const QString one = TSingleInstance::SessionFolder(QString(), QStringLiteral(":1"), temp.path());
  const QString two = TSingleInstance::SessionFolder(QString(), QStringLiteral(":2"), temp.path());
  const QString none = TSingleInstance::SessionFolder(QString(), QString(), temp.path());
  ASSERT_FALSE(one.isEmpty());
  EXPECT_NE(one, two);
  EXPECT_NE(one, none);
  EXPECT_EQ(one, TSingleInstance::SessionFolder(QString(), QStringLiteral(":1"), temp.path()));
  EXPECT_TRUE(one.startsWith(temp.path() + u'/'));
  EXPECT_TRUE(QFileInfo(one).isDir());
  EXPECT_EQ(QFile::permissions(one) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
  // A runtime folder of the session wins; one that does not exist does not.
  EXPECT_EQ(TSingleInstance::SessionFolder(temp.path(), QStringLiteral(":1"), temp.path()), temp.path());
  EXPECT_EQ(TSingleInstance::SessionFolder(temp.path() + QStringLiteral("/gone"), QStringLiteral(":1"), temp.path()), one);

  // Two programs of the same user on two displays each take their own lock.
  TScopedEnv noRuntime("XDG_RUNTIME_DIR", QString());
  TScopedEnv tmp("TMPDIR", temp.path());
  TScopedEnv wayland("WAYLAND_DISPLAY", QString());
  const QString name = UniqueName("display");
  TSingleInstance first(name), second(name), again(name);
  {
    TScopedEnv display("DISPLAY", QStringLiteral(":91"));
    EXPECT_EQ(first.Acquire(300), TSingleInstance::TState::First);
  }
  {
    TScopedEnv display("DISPLAY", QStringLiteral(":92"));
    EXPECT_EQ(second.Acquire(300), TSingleInstance::TState::First);
  }
  {
    TScopedEnv display("DISPLAY", QStringLiteral(":91"));
    EXPECT_NE(again.Acquire(300), TSingleInstance::TState::First);
  }
  first.Release();
  second.Release();
}

}  // namespace
