#pragma once
// A transaction for one scope: started by the constructor, rolled back by the destructor
// unless Commit was called. Inside a transaction already running on the connection the
// guard does nothing (the outer guard decides). Data sets keep the values they posted;
// refresh them after a rollback.
class TDbConnection;

class TTransaction {
public:
  explicit TTransaction(TDbConnection& connection);
  // Takes over a transaction that is running on the connection (someone else started it and
  // leaves it to this scope to end); does nothing when none is running.
  struct TAdopt {};
  TTransaction(TDbConnection& connection, TAdopt);
  ~TTransaction();
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;

  void Commit();

private:
  TDbConnection& FConnection;
  bool FOwner = false;
  bool FDone = false;
};
