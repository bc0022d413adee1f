/*
 * A scope guard that starts a transaction only when none is running and ends only what it started
 * or adopted; uncommitted owned transactions roll back on destruction.
 */
#include "ttransaction.h"

#include "tdbconnection.h"

TTransaction::TTransaction(TDbConnection& connection) : FConnection(connection) {
  if (!FConnection.InTransaction()) {
    FConnection.StartTransaction();
    FOwner = true;
  }
}

TTransaction::TTransaction(TDbConnection& connection, TAdopt) : FConnection(connection) {
  FOwner = FConnection.InTransaction();
}

TTransaction::~TTransaction() {
  if (FOwner && !FDone && FConnection.InTransaction()) {
    try {
      FConnection.Rollback();
    } catch (...) {
      // A destructor must not throw; a lost connection has rolled back already.
    }
  }
}

void TTransaction::Commit() {
  if (FOwner && !FDone) FConnection.Commit();
  // Set even when not the owner, so the destructor never rolls back after Commit.
  FDone = true;
}
