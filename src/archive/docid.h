#pragma once
// Text forms of a document identifier (docid), a GUID:
//   braced  "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"  38 characters, hex digits upper case;
//           stored in the docid fields of the register;
//   bare    the braced form without braces, 36 characters; names history files and links.
// When no GUID can be made the text "FOUT" takes the place of the identifier.
#include <QString>
#include <QUuid>
#include <functional>

// Every "{" and "}" removed.
QString StripBraces(const QString& text);
// For a non-empty text: "{" in front unless it holds a "{", "}" behind unless it holds a "}".
QString AddBraces(const QString& text);

// The braced form of a new GUID, or "FOUT".
QString NewGuidText();
// NewGuidText without braces.
QString NewBareGuidText();

// A stored docid counts as valid when it has the form of a GUID: 8-4-4-4-12 hexadecimal digits
// (either case), bare or in one matching pair of braces. Only a valid docid names files.
bool IsValidDocId(const QString& docid);

// The source of new GUIDs (QUuid::createUuid by default). A source that returns a null
// QUuid stands for a platform that could not make one. An empty function restores the default.
void SetGuidSource(std::function<QUuid()> source);
