// One program per user: a lock held by a program that does not answer is reported as "not
// found"; once it is free the next start is the first; lock and socket live in the user's
// runtime folder.
#include "singleinstance.h"
#include "testenv.h"

#include <QCoreApplication>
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

}  // namespace
