/*
 * Builds the archive's file names, paths, web link and search masks from a folder, a document
 * identifier or drawing number, and a source file's extension. Identifiers lose their braces
 * first. Names meant for the disk go through RequireFileNamePart or ArchiveFileName, and an empty
 * result from ArchiveFileName ends the operation with Abort.
 */
#include "archivefilenames.h"

#include "archivedirs.h"
#include "archivepaths.h"
#include "docid.h"
#include "filenamepart.h"
#include "talerrors.h"
#include "userinteraction.h"

void MakeGuidFileName(const QString& source, QString& guidFile, QString& guidFirstName) {
  QString folder;
  if (DirectoryExists(guidFile)) {
    folder = guidFile;
    // Clearing guidFile makes the first name a new identifier and the extension that of source:
    // folder "k:\h\" with source "a.PDF" gives "k:\h\<new id>.PDF".
    guidFile.clear();
  } else {
    folder = ExtractFileDir(guidFile);
    if (folder.isEmpty()) folder = ExtractFileDir(source);
  }
  QString firstName = ExtractFileBaseName(guidFile);
  if (firstName.isEmpty()) firstName = NewBareGuidText();
  LogLine(QStringLiteral("AguidfileFirstname:") + firstName);
  LogLine(QStringLiteral("Aguidfilepath:") + folder);
  QString extension = ExtractFileExt(guidFile);
  if (extension.isEmpty()) extension = ExtractFileExt(source);
  const QString name = ArchiveFileName(firstName, extension);
  if (name.isEmpty()) Abort();
  // The trailing delimiter is dropped and JoinPath puts one back, so folder and name meet with
  // exactly one; when neither guidFile nor source holds a folder, the name stands alone.
  guidFile = JoinPath(ExcludeTrailingDelimiter(folder), name);
  guidFirstName = firstName;
}

QString GuidFileTarget(const QString& folder, const QString& docid) {
  const QString bare = StripBraces(docid);
  // The check runs on the bare text, so the braces never count against the identifier.
  RequireFileNamePart(bare);
  return JoinPath(folder, bare);
}

QString HistoryFilePath(const QString& folder, const QString& docid, const QString& sourceFile) {
  const QString name = ArchiveFileName(StripBraces(docid), ExtractFileExt(sourceFile));
  if (name.isEmpty()) Abort();
  return JoinPath(folder, name);
}

QString PublicationFilePath(const QString& folder, const QString& tnr, const QString& sourceFile) {
  const QString name = ArchiveFileName(tnr, ExtractFileExt(sourceFile));
  if (name.isEmpty()) Abort();
  return JoinPath(folder, name);
}

QString HistoryFileLink(const QString& prnr, const QString& docid, const QString& file) {
  // This is always joined with "/", whatever delimiter prnr uses, and the extension is
  // lower-cased, unlike HistoryFilePath, which keeps its case.
  return prnr + QStringLiteral("/docs/") + StripBraces(docid) + ExtractFileExt(file).toLower();
}

QString RevisionFilesMask(const QString& docid) {
  const QString bare = StripBraces(docid);
  RequireFileNamePart(bare);
  // The text is checked before ".*" is appended, so the only wildcard in the mask is its own.
  return bare + QStringLiteral(".*");
}

QString DrawingFilesMask(const QString& tnr) {
  RequireFileNamePart(tnr);
  return tnr + QStringLiteral(".*");
}
