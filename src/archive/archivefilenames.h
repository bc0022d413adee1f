#pragma once
// Names of the files the archive writes:
//   history file of a revision      <history author folder>\<bare docid><extension, case kept>
//   publication file of a drawing   <publication author folder>\<tnr><extension, case kept>
//   link to a history file          <prnr>/docs/<bare docid><extension in lower case>
// All files of a revision are found with the mask <bare docid>.*, all published files of a
// drawing with <tnr>.*.
//
// A drawing number or identifier that could leave its folder or widen a mask (see
// filenamepart.h) is refused with a warning and the silent abort (EAbort): nothing is written.
#include <QString>

// Completes a history file name. `guidFile` comes in as a folder, or as a folder plus a bare
// identifier: the folder is `guidFile` itself when that is an existing folder, else its folder
// part, else the folder part of `source`; the first name is the name in `guidFile`, or a new
// bare identifier; the extension is that of `guidFile`, else that of `source`, case kept.
// `guidFile` becomes folder + delimiter + first name + extension, `guidFirstName` the first name.
void MakeGuidFileName(const QString& source, QString& guidFile, QString& guidFirstName);

// `folder` + delimiter + the bare form of `docid` (the history file of a revision before its
// extension is known; MakeGuidFileName completes it).
QString GuidFileTarget(const QString& folder, const QString& docid);

// The history file of a revision: `folder` + delimiter + bare `docid` + the extension of
// `sourceFile` as it is.
QString HistoryFilePath(const QString& folder, const QString& docid, const QString& sourceFile);

// The publication file of a drawing: `folder` + delimiter + `tnr` + the extension of
// `sourceFile` as it is.
QString PublicationFilePath(const QString& folder, const QString& tnr, const QString& sourceFile);

// The relative web link to a history file: `prnr` + "/docs/" + bare `docid` + the extension
// of `file` in lower case.
QString HistoryFileLink(const QString& prnr, const QString& docid, const QString& file);

// The masks of all history files of a revision and of all published files of a drawing.
QString RevisionFilesMask(const QString& docid);
QString DrawingFilesMask(const QString& tnr);
