#pragma once
// Keeping project names in step with the office's project list (table projstat): every
// chosen register project that the office list holds takes the office's name. The updates of
// one run go to the database in one transaction, one bound UPDATE per project, without
// moving the project table (so no project's drawings are selected on the way).
#include <QList>
#include <QString>

class TDataset;
class TDbConnection;

struct TProjectName {
  QString Prnr;
  QString Name;  // the register's name before the run
};

// Gives each of `projects` (in order) the office's name. Reports each project done with
// ShowStatus(prnr + " " + old name + " verwerkt (i/n)") and each one whose update failed with
// "Projectmatch (prnr old name) niet gevonden!"; projects the office list does not hold, or
// holds without a name, are left as they are. `query` is the general query (closed after).
// Returns the number of projects updated; -1 when the office list cannot be read (logged).
int SyncProjectNames(TDbConnection& connection, TDataset& query, const QList<TProjectName>& projects);
