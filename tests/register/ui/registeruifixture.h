#pragma once
// A small register in SQLite on a temporary project drive, opened through the data module:
//   project 4001 "School" with drawings ABC1/04/101 "Gevels noord" (revisions A and B) and
//   ABC1/04/102 "Plattegrond" (no revisions); project 4002 "Kantoor" without drawings.
#include "datamodkadrfd.h"
#include "scriptedinteraction.h"
#include "testenv.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "qtprint.h"

class TRegisterUiFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Moves the tables to project `prnr`, drawing `tnr` (when given) and revision `wijz`.
  void GoTo(const QString& prnr, const QString& tnr = QString(), const QString& wijz = QString());
  // A value as stored in the database, read with a query of its own.
  QString Stored(const QString& sql, const QVariantList& values);

  TScriptedInteraction Ui;
  std::unique_ptr<TTempDrive> Drive;
  std::unique_ptr<TDataModKADRFD> Dm;
};
