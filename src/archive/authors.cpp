/*
 * Gathers the author box's entries from the teknrs register and the publication tree, checks and
 * creates author folders in both archive trees, and adds the register row "-" for a new author.
 * Register queries are built through the connection's dialect with positional binds, run as
 * prepared queries and finished after reading. Folder lookups go through the session's
 * author-folder cache, so repeated calls answer from it while a found folder still exists.
 */
#include "authors.h"

#include "archivedirs.h"
#include "authordircache.h"
#include "kadradd.h"
#include "localpath.h"
#include "safefilename.h"
#include "stopwatch.h"
#include "talerrors.h"
#include "taltext.h"
#include "tdataset.h"
#include "tdbconnection.h"
#include "tdberrors.h"
#include "tsqldialect.h"
#include "tvrixsession.h"
#include "userinteraction.h"

#include <QDir>
#include <QSqlQuery>
#include <algorithm>

namespace {

// The value bound for a key text: the register stores an empty text as NULL.
QVariant KeyValue(const QString& text) {
  // An empty text becomes a null QVariant of string type, matching the register's NULL.
  return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

}  // namespace

QStringList GetAutList(TDbConnection& connection, const QString& prnr, const QString& fase) {
  // The stopwatch covers the query and the folder search; the time is logged only when the
  // drawings folder is found.
  StopwatchReset();
  const TSqlDialect& dialect = connection.Dialect();
  QVariantList binds;
  // ExactEqual appends the values it needs to binds, and they are bound by position below in the
  // same order.
  const QString where = dialect.ExactEqual(dialect.QuoteIdent(QStringLiteral("prnr")), TFieldType::ftString,
                                           KeyValue(prnr), binds);
  QSqlQuery& query = connection.Prepared(QStringLiteral("SELECT DISTINCT ") + dialect.QuoteIdent(QStringLiteral("aut")) +
                                         QStringLiteral(" FROM ") + dialect.QuoteIdent(QStringLiteral("teknrs")) +
                                         QStringLiteral(" WHERE ") + where);
  for (int i = 0; i < binds.size(); ++i) query.bindValue(i, dialect.ToDb(TFieldType::ftString, binds.at(i)));
  connection.Exec(query);
  QStringList list;
  while (query.next()) {
    const QString aut = query.value(0).toString();
    if (!aut.isEmpty()) list.append(aut);
  }
  // finish releases the result set of the prepared query before the connection runs anything else.
  query.finish();

  const TVrixSession& s = ThisSession();
  const QString folder =
      SessionAuthorDirCache().Find(s.PublicationPreLocation, prnr, s.PublicationPostLocation, fase, QString());
  if (!folder.isEmpty()) {
    LogLine(QStringLiteral("Timed GetAutList:") + StopwatchElapsed());
    // The empty entry sorts before every code.
    list.append(QString());
    const QStringList names = QDir(LocalPath(folder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names)
      if (!name.startsWith(u'.')) list.append(name);
  }
  // stable_sort keeps register entries ahead of folder names that compare equal ignoring case.
  std::stable_sort(list.begin(), list.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  // Of entries with the same author code only the last in sort order stays.
  QStringList result;
  for (qsizetype i = 0; i < list.size(); ++i) {
    // A folder name such as "BK Bouwkunde" sorts just after the register's "BK", so the first-word
    // comparison drops "BK" and keeps the folder name; only neighbours are compared.
    if (i + 1 < list.size() && FirstWord(list.at(i + 1)).toUpper() == FirstWord(list.at(i)).toUpper()) continue;
    result.append(list.at(i));
  }
  return result;
}

bool AuthorFoldersExist(const QString& prnr, const QString& line) {
  const TVrixSession& s = ThisSession();
  const QString code = FirstWord(line.trimmed());
  // The code is checked before it becomes part of any folder search; an empty line gives false.
  if (code.isEmpty() || !IsSafeFileNamePart(code)) return false;
  // The author folder may be named by its code alone or by the code and a description.
  TAuthorDirCache& cache = SessionAuthorDirCache();
  const QString publ = cache.Find(s.PublicationPreLocation, prnr, s.PublicationPostLocation, QString(), code);
  const QString hist = cache.Find(s.HistoryRoot, prnr, s.PublicationPostLocation, QString(), code);
  if (IsExpert()) LogLine(publ);
  // Both trees must hold the folder; the history tree is searched with the same drawings-folder
  // name as the publication tree.
  return !publ.isEmpty() && !hist.isEmpty();
}

bool CreateAuthor(TDataset& drawings, const QString& prnr, const QString& authorLine, const QString& fase) {
  QString description = authorLine.trimmed();
  const QString code = SplitFirstWord(description).trimmed();
  description = description.trimmed().toUpper();
  // A refused code stops the call before any folder or row is made.
  if (code.isEmpty() || !IsSafeFileNamePart(code)) {
    ShowPlainMessage(UnsafeFileNameMessage(code));
    return false;
  }
  ShowStatus(prnr + u',' + code + u',' + fase + u',' + u'-' + u',' + description);
  const TVrixSession& s = ThisSession();
  // What was made, for the status line at the end.
  QStringList made;
  for (const QString& root : {s.HistoryRoot, s.PublicationPreLocation}) {
    // A root where the cache still finds the folder is skipped; a folder made here is not cached
    // and is found by the next search.
    if (!SessionAuthorDirCache().Find(root, prnr, s.PublicationPostLocation, fase, code).isEmpty()) continue;
    const bool created = CreateAuthorDir(root, prnr, s.PublicationPostLocation, fase, code);
    // The expected path is shown whether or not creation worked; only a folder actually made goes
    // into made.
    const QString dir = ExpectedAuthorDir(root, prnr, s.PublicationPostLocation, fase, code);
    ShowStatus(QStringLiteral("Directory: ") + dir);
    if (created) made.append(QStringLiteral("map ") + dir);
  }
  // The lambda reads made by reference, so the row added later also appears in the report.
  const auto report = [&] {
    ShowStatus(made.isEmpty() ? QStringLiteral("Auteur %1 bestond al in project %2").arg(code, prnr)
                              : QStringLiteral("Auteur %1 gemaakt in project %2: %3")
                                    .arg(code, prnr, made.join(QStringLiteral(", "))));
  };

  // The row "-" is added once per author and phase.
  TDbConnection& connection = *drawings.Connection();
  const TSqlDialect& dialect = connection.Dialect();
  QVariantList binds;
  QString where;
  // The row "-" is matched on project, author, phase and number together, each bound as NULL when
  // empty, in the same order as binds.
  const std::pair<const char*, QString> keys[] = {
      {"prnr", prnr}, {"aut", code}, {"fase", fase}, {"tnr", QStringLiteral("-")}};
  for (const auto& [field, value] : keys) {
    if (!where.isEmpty()) where += QStringLiteral(" AND ");
    where += dialect.ExactEqual(dialect.QuoteIdent(QString::fromLatin1(field)), TFieldType::ftString,
                                KeyValue(value), binds);
  }
  QSqlQuery& query = connection.Prepared(QStringLiteral("SELECT COUNT(*) FROM ") +
                                         dialect.QuoteIdent(QStringLiteral("teknrs")) + QStringLiteral(" WHERE ") + where);
  for (int i = 0; i < binds.size(); ++i) query.bindValue(i, dialect.ToDb(TFieldType::ftString, binds.at(i)));
  connection.Exec(query);
  const bool exists = query.next() && query.value(0).toInt() > 0;
  query.finish();
  // An existing row ends the call with success without posting; folders made above still appear in
  // the report.
  if (exists) {
    report();
    return true;
  }

  try {
    KadrAddShort(drawings, prnr, code, fase, QStringLiteral("-"), description);
    // Post stores the row built by KadrAddShort; either call may throw.
    drawings.Post();
    // The row is stored: the new-row text ("<Esc> om af te breken") no longer holds.
    made.append(QStringLiteral("regel \"-\""));
    report();
  } catch (const EAbort&) {
    // A rule refused the row and said so itself.
    if (drawings.State() == TDataSetState::dsInsert) drawings.Cancel();
    return false;
  } catch (const EVrixError& e) {
    // A pending insert is cancelled so the dataset does not stay in insert mode; folders made
    // above are kept.
    if (drawings.State() == TDataSetState::dsInsert) drawings.Cancel();
    ShowPlainMessage(ErrorText(e));
    return false;
  }
  return true;
}

QString CheckedThemesText(const QStringList& lines, const QVector<bool>& checked) {
  QStringList out;
  // Only indexes present in both lists are used: lines "BK Bouw" and "EL" with checks true and
  // false give "\tbk bouw".
  for (qsizetype i = 0; i < lines.size() && i < checked.size(); ++i)
    if (checked.at(i)) out.append(u'\t' + lines.at(i).toLower());
  // Lines are joined by "\r", with none after the last.
  return out.join(u'\r');
}
