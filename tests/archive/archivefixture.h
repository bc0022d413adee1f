#pragma once
// A temporary project drive K: with the session roots of a default office:
// HistoryRoot "k:\historie\", PublPre "k:\publ\", PublPost "\tekeningen\".
#include "scriptedinteraction.h"
#include "testenv.h"
#include "tvrixsession.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class ArchiveDriveTest : public ::testing::Test {
protected:
  ArchiveDriveTest() : FSavedSession(ThisSession()) {
    ThisSession().HistoryRoot = QStringLiteral("k:\\historie\\");
    ThisSession().PublicationPreLocation = QStringLiteral("k:\\publ\\");
    ThisSession().Publroot = QStringLiteral("k:\\publ\\");
    ThisSession().PublicationPostLocation = QStringLiteral("\\tekeningen\\");
  }
  ~ArchiveDriveTest() override { ThisSession() = FSavedSession; }

  bool IsDir(const QString& relative) const { return QFileInfo(Drive.Path(relative)).isDir(); }

  TTempDrive Drive;
  TScriptedInteraction Ui;

private:
  TVrixSession FSavedSession;
};
