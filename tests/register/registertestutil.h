#pragma once
// Helpers of the register tests: readable Qt values in failures, the seed register, and
// reading the database directly (not through the layer under test).
#include "registerbackend.h"
#include "tdataset.h"
#include "tdbconnection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "qtprint.h"

// Projects 4001, 4002, 5400; drawings of 4001 by ABC1, XYZ2 and QQQ3 (ABC1 101 in phases 04
// and 05), one of 4002; revisions of ABC1 101 (A, B), XYZ2 101 (A), ABC1 100 (A) and of
// 4002's drawing (A, B, C). Written with plain bound INSERTs.
void SeedRegister(TDbConnection& connection);

// The first column of every row of `sql` with `values` bound, as text (NULL as "<null>").
QStringList RawColumn(TDbConnection& connection, const QString& sql, const QVariantList& values = {});
int RawCount(TDbConnection& connection, const QString& sql, const QVariantList& values = {});

// Field `field` of every visible row, read without moving the cursor.
QStringList Column(TDataset& ds, const QString& field);
// "aut/fase/tnr" of every visible drawing.
QStringList DrawingKeys(TDataset& tek);

// A test on the backend of its parameter with the seed register in place; skipped when the
// backend cannot run here. A derived SetUp calls this one first and returns when IsSkipped().
class TSeededRegisterTest : public ::testing::TestWithParam<TBackendKind> {
protected:
  void SetUp() override;

  std::unique_ptr<TTestBackend> Backend;
  std::unique_ptr<TDbConnection> Conn;
};
