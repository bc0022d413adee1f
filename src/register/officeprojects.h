#pragma once
// The office's project list (table projstat: prnr, promschr, state s) as the project chooser
// offers it: the running projects, "prnr promschr" each (just prnr without a name). A project
// runs while its state is empty or sorts before "X"; the program stores an empty state as
// NULL, so NULL counts as empty.
#include <QString>
#include <QStringList>
#include <optional>

class TDataset;

// Reads the running office projects through `query` (the general query; its SQL text and
// parameters are replaced, and it is closed afterwards). Nothing when the query fails; the
// failure is logged with the query text.
std::optional<QStringList> ReadOfficeProjects(TDataset& query);
