#include "keychange.h"

#include "archivecopy.h"
#include "archivedirs.h"
#include "archivepaths.h"
#include "authordircache.h"
#include "docid.h"
#include "drawingnumbers.h"
#include "filenamepart.h"
#include "foldercache.h"
#include "localpath.h"
#include "safefilename.h"
#include "talerrors.h"
#include "tdbconnection.h"
#include "tdberrors.h"
#include "tdberrortext.h"
#include "tsqldialect.h"
#include "ttransaction.h"
#include "tvrixsession.h"
#include "userinteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

namespace {

QVariant KeyValue(const QString& text) {
  return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// A WHERE clause comparing every (field, value) exactly; the values to bind are appended.
QString ExactWhere(const TSqlDialect& dialect, const QList<std::pair<QString, QString>>& terms, QVariantList& binds) {
  QString where;
  for (const auto& [field, value] : terms) {
    if (!where.isEmpty()) where += QStringLiteral(" AND ");
    where += dialect.ExactEqual(dialect.QuoteIdent(field), TFieldType::ftString, KeyValue(value), binds);
  }
  return where;
}

QVariantList ToDb(const TSqlDialect& dialect, const QVariantList& values) {
  QVariantList out;
  out.reserve(values.size());
  for (const QVariant& v : values) out.append(dialect.ToDb(TFieldType::ftString, v));
  return out;
}

// The values of column `column` of `table` rows matching `terms`.
QStringList Select(TDbConnection& connection, const QString& column, const QString& table,
                   const QList<std::pair<QString, QString>>& terms) {
  const TSqlDialect& dialect = connection.Dialect();
  QVariantList binds;
  const QString where = ExactWhere(dialect, terms, binds);
  QSqlQuery& query = connection.Prepared(QStringLiteral("SELECT ") + dialect.QuoteIdent(column) + QStringLiteral(" FROM ") +
                                         dialect.QuoteIdent(table) + QStringLiteral(" WHERE ") + where);
  const QVariantList values = ToDb(dialect, binds);
  for (int i = 0; i < values.size(); ++i) query.bindValue(i, values.at(i));
  connection.Exec(query);
  QStringList out;
  while (query.next()) out.append(query.value(0).toString());
  query.finish();
  return out;
}

int Update(TDbConnection& connection, const QString& table, const QString& field, const QString& value,
           const QList<std::pair<QString, QString>>& terms) {
  const TSqlDialect& dialect = connection.Dialect();
  QVariantList binds{KeyValue(value)};
  const QString where = ExactWhere(dialect, terms, binds);
  return connection.ExecSQL(QStringLiteral("UPDATE ") + dialect.QuoteIdent(table) + QStringLiteral(" SET ") +
                                dialect.QuoteIdent(field) + QStringLiteral(" = ? WHERE ") + where,
                            ToDb(dialect, binds));
}

// The refusals shared by both changes: the new key (author, number) is taken in some phase
// by a drawing or a revision, or the drawing's number exists in another phase as well.
bool Conflicts(TDbConnection& connection, const TDrawingKey& key, const QString& aut, const QString& tnr) {
  const QStringList phases = Select(connection, QStringLiteral("fase"), QStringLiteral("teknrs"),
                                    {{QStringLiteral("prnr"), key.Prnr}, {QStringLiteral("aut"), aut}, {QStringLiteral("tnr"), tnr}});
  if (!phases.isEmpty()) {
    ShowPlainMessage(QStringLiteral("Tekening ") + aut + u' ' + tnr + QStringLiteral(" bestaat al (fase ") +
                     phases.constFirst() + QStringLiteral("); er is niets gewijzigd."));
    return true;
  }
  // The share ignores case: a number that differs from another drawing's only in case would
  // name its files.
  const bool sameAuthor = aut == key.Aut;
  const QStringList variants = CaseVariantNumbers(connection, key.Prnr, aut, tnr, sameAuthor ? key.Tnr : QString(),
                                                  sameAuthor ? key.Fase : QString());
  if (!variants.isEmpty()) {
    ShowPlainMessage(CaseVariantText(aut, tnr, variants.constFirst()) + QStringLiteral(" Er is niets gewijzigd."));
    return true;
  }
  const QStringList letters = Select(connection, QStringLiteral("wijz"), QStringLiteral("tekwijz"),
                                     {{QStringLiteral("prnr"), key.Prnr}, {QStringLiteral("aut"), aut}, {QStringLiteral("tnr"), tnr}});
  if (!letters.isEmpty()) {
    ShowPlainMessage(QStringLiteral("Er zijn al revisies van tekening ") + aut + u' ' + tnr +
                     QStringLiteral("; er is niets gewijzigd."));
    return true;
  }
  const QStringList ownPhases = Select(connection, QStringLiteral("fase"), QStringLiteral("teknrs"),
                                       {{QStringLiteral("prnr"), key.Prnr}, {QStringLiteral("aut"), key.Aut}, {QStringLiteral("tnr"), key.Tnr}});
  for (const QString& fase : ownPhases) {
    if (fase == key.Fase) continue;
    ShowPlainMessage(QStringLiteral("Tekening ") + key.Aut + u' ' + key.Tnr + QStringLiteral(" bestaat ook in fase ") + fase +
                     QStringLiteral(" en deelt daarmee revisies en publicatiebestanden; er is niets gewijzigd."));
    return true;
  }
  return false;
}

// Moves the drawing and its revisions to (aut, tnr) in one transaction; false (reported,
// rolled back) on any failure.
bool MoveKey(TDbConnection& connection, const TDrawingKey& key, const QString& field, const QString& value) {
  try {
    TTransaction transaction(connection);
    const int drawings = Update(connection, QStringLiteral("teknrs"), field, value,
                                {{QStringLiteral("prnr"), key.Prnr}, {QStringLiteral("aut"), key.Aut},
                                 {QStringLiteral("fase"), key.Fase}, {QStringLiteral("tnr"), key.Tnr}});
    if (drawings != 1) {
      ShowPlainMessage(QStringLiteral("Tekening ") + key.Aut + u' ' + key.Tnr +
                       QStringLiteral(" is niet (meer) gevonden; er is niets gewijzigd."));
      return false;
    }
    Update(connection, QStringLiteral("tekwijz"), field, value,
           {{QStringLiteral("prnr"), key.Prnr}, {QStringLiteral("aut"), key.Aut}, {QStringLiteral("tnr"), key.Tnr}});
    transaction.Commit();
  } catch (const EDatabaseError& e) {
    // The server's own words go to the log; the user reads the register's.
    LogLine(QStringLiteral("MoveKey: ") + e.ServerText() + QStringLiteral(" [") + e.Sql() + u']');
    const QStringList names = {QStringLiteral("prnr"), QStringLiteral("aut"), QStringLiteral("fase"), QStringLiteral("tnr")};
    QVariant values[] = {key.Prnr, key.Aut, key.Fase, key.Tnr};
    values[field == QLatin1String("aut") ? 1 : 3] = value;
    ShowPlainMessage(DbErrorText(ClassifyDbError(e), RegisterRowText(QStringLiteral("teknrs"), names, values), false) +
                     QStringLiteral("\r\nEr is niets gewijzigd."));
    return false;
  } catch (const EVrixError& e) {
    ShowPlainMessage(ErrorText(e) + QStringLiteral("\r\nEr is niets gewijzigd."));
    return false;
  }
  return true;
}

}  // namespace

QStringList DocIdsOf(TDbConnection& connection, const TDrawingKey& key) {
  QStringList docids = Select(connection, QStringLiteral("docid"), QStringLiteral("teknrs"),
                              {{QStringLiteral("prnr"), key.Prnr},
                               {QStringLiteral("aut"), key.Aut},
                               {QStringLiteral("fase"), key.Fase},
                               {QStringLiteral("tnr"), key.Tnr}});
  docids += Select(connection, QStringLiteral("docid"), QStringLiteral("tekwijz"),
                   {{QStringLiteral("prnr"), key.Prnr}, {QStringLiteral("aut"), key.Aut}, {QStringLiteral("tnr"), key.Tnr}});
  return docids;
}

QStringList HistoryFilesOf(const TDrawingKey& key, const QStringList& docids) {
  const TVrixSession& s = ThisSession();
  const QString folder =
      SessionAuthorDirCache().Find(s.HistoryRoot, key.Prnr, s.PublicationPostLocation, key.Fase, key.Aut);
  if (folder.isEmpty()) return {};
  QStringList files;
  QSet<QString> seen;
  for (const QString& docid : docids) {
    const QString bare = StripBraces(docid.trimmed());
    // An empty or unsafe identifier would match files that are not the drawing's.
    if (bare.isEmpty() || !IsSafeFileNamePart(bare) || seen.contains(bare.toLower())) continue;
    seen.insert(bare.toLower());
    files += SessionFolderCache().FilesOfStem(folder, bare, true);
  }
  return files;
}

QStringList PublicationFilesOf(const TDrawingKey& key) {
  const TVrixSession& s = ThisSession();
  const QString folder =
      SessionAuthorDirCache().Find(s.PublicationPreLocation, key.Prnr, s.PublicationPostLocation, key.Fase, key.Aut);
  if (folder.isEmpty() || key.Tnr.isEmpty()) return {};
  QStringList files;
  const QDir dir(LocalPath(folder));
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    if (info.fileName().startsWith(u'.')) continue;
    if (info.completeBaseName().compare(key.Tnr, Qt::CaseInsensitive) == 0) files.append(info.filePath());
  }
  return files;
}

TKeyChangeResult ChangeDrawingNumber(TDbConnection& connection, const TDrawingKey& key, const QString& newTnrText) {
  TKeyChangeResult result;
  const QString newTnr = newTnrText.trimmed();
  if (newTnr.isEmpty() || newTnr == key.Tnr) return result;
  if (!IsSafeFileNamePart(newTnr)) {
    ShowPlainMessage(UnsafeFileNameMessage(newTnr));
    return result;
  }
  if (Conflicts(connection, key, key.Aut, newTnr)) return result;

  // The renames are planned before anything changes: no target may exist or be shared. The
  // share ignores case, so neither may a file whose name differs only in case ("105.PDF"
  // beside "105.pdf"), unless it is one of the files renamed (a number whose case changes).
  const QStringList files = PublicationFilesOf(key);
  QStringList targets;
  QSet<QString> planned;
  const auto isOwnFile = [&files](const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const QString& file : files)
      if (QFileInfo(file).absoluteFilePath().compare(absolute, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  for (const QString& file : files) {
    // A file reached through a link is never renamed: the change is refused (with its
    // message) before anything changes.
    if (!CheckReachedWithoutLink(file)) return result;
    const QFileInfo info(file);
    const QString name = ArchiveFileName(newTnr, ExtractFileExt(file));
    if (name.isEmpty()) return result;
    const QString target = info.dir().filePath(name);
    // LocalPath finds an entry of another case.
    const QString existing = LocalPath(target);
    if ((QFileInfo::exists(existing) && !isOwnFile(existing)) || planned.contains(target.toLower())) {
      ShowPlainMessage(QStringLiteral("bestand kan niet hernoemt worden omdat ") + target + QStringLiteral(" al bestaat"));
      return result;
    }
    planned.insert(target.toLower());
    targets.append(target);
  }

  if (!MoveKey(connection, key, QStringLiteral("tnr"), newTnr)) return result;
  result.Changed = true;
  for (qsizetype i = 0; i < files.size(); ++i) {
    // QFile::rename never replaces an existing file.
    if (QFile::rename(files.at(i), targets.at(i))) {
      result.Renamed.append(targets.at(i));
    } else {
      result.NotRenamed.append(files.at(i));
      ShowPlainMessage(QStringLiteral("Bestand ") + files.at(i) + QStringLiteral(" is niet hernoemd naar ") + targets.at(i));
    }
  }
  return result;
}

TKeyChangeResult ChangeDrawingAuthor(TDbConnection& connection, const TDrawingKey& key, const QString& newAutText) {
  TKeyChangeResult result;
  const QString newAut = newAutText.trimmed();
  if (newAut.isEmpty() || newAut == key.Aut) return result;
  if (!IsSafeFileNamePart(newAut)) {
    ShowPlainMessage(UnsafeFileNameMessage(newAut));
    return result;
  }
  if (Conflicts(connection, key, newAut, key.Tnr)) return result;
  // The identifiers that name the drawing's history files, read while the old key holds.
  const QStringList docids = DocIdsOf(connection, key);
  if (!MoveKey(connection, key, QStringLiteral("aut"), newAut)) return result;
  result.Changed = true;
  result.LeftBehind = PublicationFilesOf(key) + HistoryFilesOf(key, docids);
  return result;
}
