/*
 * Reads the running office projects through the general query into "prnr promschr" lines, or gives
 * nothing and logs the SQL text when the query fails.
 */
#include "officeprojects.h"

#include "talerrors.h"
#include "tdataset.h"
#include "userinteraction.h"

std::optional<QStringList> ReadOfficeProjects(TDataset& query) {
  // The states are bound values: the SQL text is the same on every database kind.
  const QString sql = QStringLiteral(
      "SELECT prnr, promschr FROM projstat WHERE (s IS NULL) OR (s = :leeg) OR (s < :einde)");
  QStringList lines;
  try {
    if (query.Active()) query.Close();
    query.ClearParams();
    query.SetSQL(sql);
    // The empty state is bound as a non-null empty text, so "s = :leeg" matches stored empty
    // strings while "s IS NULL" covers NULL ones.
    query.SetParam(QStringLiteral("leeg"), QString(QLatin1String("")));
    query.SetParam(QStringLiteral("einde"), QStringLiteral("X"));
    query.Open();
    const int prnr = query.FieldIndex(QStringLiteral("prnr"));
    const int name = query.FieldIndex(QStringLiteral("promschr"));
    const int rows = query.RowCount();
    lines.reserve(rows);
    for (int row = 0; row < rows; ++row) {
      const QString nr = query.TextAt(row, prnr);
      const QString descr = query.TextAt(row, name);
      lines.append(descr.isEmpty() ? nr : nr + u' ' + descr);
    }
    query.Close();
  } catch (const EVrixError& e) {
    LogLine(ErrorText(e) + QStringLiteral(" ") + sql);
    if (query.Active()) query.Close();
    return std::nullopt;
  }
  return lines;
}
