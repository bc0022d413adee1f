#pragma once
// An INI file held in memory, as the settings files of the program are written:
// section headers in square brackets and key=value lines. Sections and keys are matched
// ignoring case; every read takes a default; a missing file reads as empty and never fails.
// Writing keeps the file's other sections, keys, order and comments.
//
// Files are read as UTF-16 (little or big endian) when they start with its byte-order mark,
// as Windows' own INI functions write them; else as UTF-8 (a byte-order mark is accepted);
// a file that is not valid UTF-8 is read as Windows-1252, since offices' files were written
// on Windows. A file is written back in the encoding and with the line ends it was read
// with; a new file is written as UTF-8 with CR LF.
// A file that cannot be decoded (broken UTF-16, or NUL characters, as in UTF-16 without its
// mark) reads as empty, is reported once per run in a warning and is never written back.
// A malformed line (no "=", an unclosed header) is kept as it stands but never read.
// A line break in a written section, key or value would start a new line of the file (and
// so could open a section of its own): every run of CR and LF is written as one blank.
#include <QString>
#include <QStringList>
#include <QVector>

enum class TIniEncoding { Utf8, Windows1252, Utf16LE, Utf16BE };

class TIniFile {
public:
  // Loads `fileName` (a path of the running system) when it exists.
  explicit TIniFile(const QString& fileName = QString());

  const QString& FileName() const { return FFileName; }
  bool Exists() const { return FExisted; }

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;

  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSections() const;
  QStringList ReadSection(const QString& section) const;  // the keys, in file order
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);

  // Writes the file back (creating it and its folder when missing). Returns false when the
  // file could not be written, or when it existed but could not be read or decoded.
  bool UpdateFile() const;

  // The whole text, as it would be written.
  QString Text() const;
  // Replaces the content by `text` (used for files read in other ways and by tests).
  void SetText(const QString& text);

  // Decodes bytes of a settings file: UTF-16 LE or BE after its byte-order mark, else UTF-8
  // (with or without byte-order mark), else Windows-1252. `ok` turns false (and the text is
  // empty) when the bytes cannot be decoded.
  static QString DecodeSettingsText(const QByteArray& bytes, TIniEncoding* encoding = nullptr,
                                    bool* hadBom = nullptr, bool* ok = nullptr);
  static QByteArray EncodeWindows1252(const QString& text);
  // The bytes of `text` in `encoding`, with the byte-order mark when `bom` (always for UTF-16).
  static QByteArray EncodeSettingsText(const QString& text, TIniEncoding encoding, bool bom);
  // The reading encoding of the file (UTF-8 for a new or unreadable file).
  TIniEncoding Encoding() const { return FEncoding; }

private:
  struct TLine {
    QString Text;     // the line as read or written
    QString Section;  // for a header: the section name
    QString Key;      // for a key line: the key, trimmed
    bool IsHeader = false;
    bool IsKey = false;
  };
  int FindSection(const QString& section) const;  // index of the header line, -1 when absent
  int FindKey(const QString& section, const QString& key) const;
  int SectionEnd(int header) const;  // index after the last key line of the section
  static TLine ParseLine(const QString& text);

  QString FFileName;
  QVector<TLine> FLines;
  bool FExisted = false;
  bool FUnreadable = false;  // the file exists but could not be read: never written back
  TIniEncoding FEncoding = TIniEncoding::Utf8;
  bool FBom = false;
  QString FEol = QStringLiteral("\r\n");
};
