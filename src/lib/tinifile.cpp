/*
 * Reads, edits and writes INI-style settings files while keeping their layout. The constructor
 * reads the bytes, DecodeSettingsText finds the encoding, and SetText splits the text into TLine
 * records that keep each original line with its parsed section or key. Reads and writes search
 * these lines by section and key ignoring case; writes replace or insert single lines and leave
 * comments and blank lines alone. UpdateFile encodes the lines again with the encoding, byte order
 * mark and line ending found at load and writes through QSaveFile, and writes nothing when the
 * file was there but could not be read or decoded.
 */
#include "tinifile.h"

#include "userinteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// "  Name = x" gives "Name"; without '=' indexOf gives -1 and left(-1) keeps the whole line.
QString KeyOf(const QString& line) { return line.left(line.indexOf(u'=')).trimmed(); }

// A written name or value stays on its own line: every run of CR and LF becomes one blank.
QString OneLine(const QString& text) {
  // Texts without breaks, the usual case, skip the regular expression.
  if (!text.contains(u'\r') && !text.contains(u'\n')) return text;
  static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
  // "a\r\n\r\nb" becomes "a b".
  return QString(text).replace(breaks, QStringLiteral(" "));
}

// A file that cannot be decoded is reported the first time it is met in this run: it is
// read again for every setting and every save of a window position. Before the program can
// show messages nothing counts as reported.
void ReportUndecodable(const QString& fileName) {
  // Returning here records nothing, so a later call, once messages can be shown, still reports the
  // file.
  if (!UserInteraction()) return;
  static QMutex mutex;
  static QSet<QString> reported;
  const QString path = QFileInfo(fileName).absoluteFilePath();
  {
    // The set is shared by every caller, so it is only touched under the mutex.
    QMutexLocker lock(&mutex);
    if (reported.contains(path)) return;
    reported.insert(path);
  }
  ShowMessage(TMsgKind::Warning,
              QStringLiteral("Het instellingenbestand %1 is niet te lezen: de tekenset is onbekend. "
                             "De standaardwaarden worden gebruikt en het bestand wordt niet gewijzigd.")
                  .arg(QDir::toNativeSeparators(path)));
}
}  // namespace

QString TIniFile::DecodeSettingsText(const QByteArray& bytes, TIniEncoding* encoding, bool* hadBom,
                                     bool* ok) {
  QByteArrayView view(bytes);
  TIniEncoding found = TIniEncoding::Utf8;
  bool bom = false;
  bool decoded = true;
  QString text;
  // FF FE marks UTF-16 little-endian, FE FF big-endian; UTF-16 is only recognised by this mark.
  if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
    found = view.startsWith("\xFF\xFE") ? TIniEncoding::Utf16LE : TIniEncoding::Utf16BE;
    bom = true;
    view = view.sliced(2);
    QStringDecoder utf16(found == TIniEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringDecoder::Flag::Stateless);
    text = utf16.decode(view);
    // Half a character at the end, or a surrogate without its partner, is no UTF-16 text.
    decoded = !utf16.hasError() && view.size() % 2 == 0;
    // A high surrogate followed by a low one is one character and both are stepped over; any other
    // surrogate fails the decode.
    for (qsizetype i = 0; decoded && i < text.size(); ++i) {
      const QChar c = text.at(i);
      if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
      else if (c.isSurrogate()) decoded = false;
    }
  } else {
    // An optional UTF-8 mark is remembered so a save writes it back.
    bom = view.startsWith("\xEF\xBB\xBF");
    if (bom) view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8.decode(view);
    // Any invalid UTF-8 makes the whole file be read again byte by byte as Windows-1252: bytes
    // below 0x80 and from 0xA0 keep their value, 0x80 to 0x9F go through the table.
    if (utf8.hasError()) {
      found = TIniEncoding::Windows1252;
      text.clear();
      text.reserve(view.size());
      for (char c : view) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(Cp1252High[b - 0x80]) : QChar(b));
      }
    }
  }
  // NUL ends a value for Windows and never occurs in a text file; it is what UTF-16 without
  // its mark (or UTF-32) looks like when read byte by byte.
  if (text.contains(QChar(u'\0'))) decoded = false;
  // A failed decode returns empty text, so callers see no settings at all.
  if (!decoded) text.clear();
  // Each out-parameter is optional and filled only when it is non-null.
  if (encoding) *encoding = found;
  if (hadBom) *hadBom = bom;
  if (ok) *ok = decoded;
  return text;
}

QByteArray TIniFile::EncodeWindows1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    // ASCII and 0xA0 to 0xFF are written as their own byte.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.append(static_cast<char>(u));
      continue;
    }
    // Any other character is looked up in the table: a match at index i gives byte 0x80 + i; no
    // match gives '?'.
    char mapped = '?';
    for (int i = 0; i < 32; ++i)
      if (Cp1252High[i] == u) mapped = static_cast<char>(0x80 + i);
    out.append(mapped);
  }
  return out;
}

QByteArray TIniFile::EncodeSettingsText(const QString& text, TIniEncoding encoding, bool bom) {
  switch (encoding) {
  case TIniEncoding::Utf16LE:
  case TIniEncoding::Utf16BE: {
    const bool le = encoding == TIniEncoding::Utf16LE;
    QStringEncoder utf16(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
    // UTF-16 is always written with its mark whatever `bom` says, since decoding only recognises
    // UTF-16 by it.
    return QByteArray(le ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(utf16.encode(text));
  }
  case TIniEncoding::Windows1252:
    return EncodeWindows1252(text);
  case TIniEncoding::Utf8:
    break;
  }
  // UTF-8 gets its mark only when the file had one.
  return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) {
  // Without a name the settings live only in memory; UpdateFile will not write.
  if (fileName.isEmpty()) return;
  QFile file(fileName);
  // A missing file is not marked unreadable, so a save may create it.
  if (!QFileInfo(fileName).isFile()) return;
  // A file that is there but cannot be read (locked, a share that hiccups) must never be
  // written back from the empty content read: that would wipe its other settings.
  FUnreadable = true;
  // FUnreadable is set before opening, so every early return below leaves it set and blocks
  // writing.
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return;
  bool decoded = false;
  const QString text = DecodeSettingsText(bytes, &FEncoding, &FBom, &decoded);
  if (!decoded) {
    ReportUndecodable(fileName);
    // Reset, though nothing is written for an unreadable file.
    FEncoding = TIniEncoding::Utf8;
    FBom = false;
    return;
  }
  FUnreadable = false;
  FExisted = true;
  // CRLF when the text holds any CRLF or no LF at all (empty or single-line files); "a\nb\n" keeps
  // LF.
  FEol = text.contains(QStringLiteral("\r\n")) || !text.contains(u'\n') ? QStringLiteral("\r\n")
                                                                       : QStringLiteral("\n");
  SetText(text);
}

TIniFile::TLine TIniFile::ParseLine(const QString& text) {
  TLine line;
  line.Text = text;
  const QString t = text.trimmed();
  // Blank lines and ';' or '#' comments are kept as text only, with neither flag set.
  if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#')) return line;
  if (t.startsWith(u'[')) {
    const int close = t.indexOf(u']');
    // "[Main]" gives close 5 and section "Main"; "[]" gives an empty section name; a '[' without
    // ']' stays a plain line.
    if (close > 0) {
      line.IsHeader = true;
      line.Section = t.mid(1, close - 1).trimmed();
    }
    return line;
  }
  const int eq = t.indexOf(u'=');
  // eq must be above 0, so "=x" with no key stays a plain line.
  if (eq > 0) {
    line.IsKey = true;
    line.Key = KeyOf(t);
  }
  return line;
}

void TIniFile::SetText(const QString& text) {
  FLines.clear();
  QString normalised = text;
  // A lone CR also ends a line: "a\rb\r\nc" gives three lines.
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  QStringList lines = normalised.split(u'\n');
  // The empty piece after a final break is dropped, so "a\r\n" gives ["a"] and Text turns it back
  // into "a\r\n" instead of adding a blank line per save.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  FLines.reserve(lines.size());
  for (const QString& l : lines) FLines.append(ParseLine(l));
}

QString TIniFile::Text() const {
  QString out;
  for (const TLine& l : FLines) {
    out += l.Text;
    out += FEol;
  }
  return out;
}

int TIniFile::FindSection(const QString& section) const {
  // With duplicate headers the first one wins; keys under later duplicates are not found.
  for (int i = 0; i < FLines.size(); ++i)
    if (FLines[i].IsHeader && FLines[i].Section.compare(section, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

int TIniFile::SectionEnd(int header) const {
  // The end is after the last key line, so blank or comment lines before the next header stay
  // after an inserted key: header at 3, keys at 4 and 5, blank at 6, next header at 7 gives 6; a
  // section without keys gives header + 1.
  int end = header + 1;
  for (int i = header + 1; i < FLines.size() && !FLines[i].IsHeader; ++i)
    if (FLines[i].IsKey) end = i + 1;
  return end;
}

int TIniFile::FindKey(const QString& section, const QString& key) const {
  const int header = FindSection(section);
  if (header < 0) return -1;
  for (int i = header + 1; i < FLines.size() && !FLines[i].IsHeader; ++i)
    if (FLines[i].IsKey && FLines[i].Key.compare(key, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const int i = FindKey(section, key);
  if (i < 0) return def;
  const QString& t = FLines[i].Text;
  // The value is everything after the first '=', trimmed: "A = b=c" gives "b=c"; quotes are kept.
  return t.mid(t.indexOf(u'=') + 1).trimmed();
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const QString s = ReadString(section, key, QString());
  if (s.isEmpty()) return def;
  bool ok = false;
  // "0x1F" gives 31; "12abc" fails and gives def.
  const int v = s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? s.mid(2).toInt(&ok, 16)
                                                                        : s.toInt(&ok);
  return ok ? v : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  const QString s = ReadString(section, key, QString()).toLower();
  // Compared after lowering, so "Ja" and "TRUE" count; any other text gives def.
  if (s == u"1" || s == u"true" || s == u"yes" || s == u"ja") return true;
  if (s == u"0" || s == u"false" || s == u"no" || s == u"nee") return false;
  return def;
}

void TIniFile::WriteString(const QString& rawSection, const QString& rawKey, const QString& rawValue) {
  const QString section = OneLine(rawSection);
  const QString key = OneLine(rawKey);
  const QString value = OneLine(rawValue);
  TLine line;
  line.IsKey = true;
  line.Key = key.trimmed();
  const int existing = FindKey(section, key);
  if (existing >= 0) {
    // The whole line becomes "Key=value": spacing around '=' on that line is not kept.
    line.Key = FLines[existing].Key;  // keep the file's spelling of the key
    line.Text = line.Key + u'=' + value;
    FLines[existing] = line;
    return;
  }
  line.Text = line.Key + u'=' + value;
  int header = FindSection(section);
  if (header < 0) {
    // A new section goes at the end, after a blank line when the file has content.
    if (!FLines.isEmpty() && !FLines.last().Text.trimmed().isEmpty()) FLines.append(TLine{});
    TLine head;
    head.IsHeader = true;
    head.Section = section;
    head.Text = u'[' + section + u']';
    FLines.append(head);
    FLines.append(line);
    return;
  }
  // The key goes after the section's last key line, see SectionEnd.
  FLines.insert(SectionEnd(header), line);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  // Written as 1 or 0, both of which ReadBool reads.
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const { return FindSection(section) >= 0; }

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return FindKey(section, key) >= 0;
}

QStringList TIniFile::ReadSections() const {
  QStringList out;
  for (const TLine& l : FLines)
    if (l.IsHeader && !out.contains(l.Section, Qt::CaseInsensitive)) out.append(l.Section);
  return out;
}

QStringList TIniFile::ReadSection(const QString& section) const {
  QStringList out;
  const int header = FindSection(section);
  if (header < 0) return out;
  for (int i = header + 1; i < FLines.size() && !FLines[i].IsHeader; ++i)
    if (FLines[i].IsKey) out.append(FLines[i].Key);
  return out;
}

void TIniFile::EraseSection(const QString& section) {
  int header;
  // Every section with that name goes, duplicates included; each removal runs up to the next
  // header, taking its comments and blank lines too.
  while ((header = FindSection(section)) >= 0) {
    int end = header + 1;
    while (end < FLines.size() && !FLines[end].IsHeader) ++end;
    FLines.remove(header, end - header);
  }
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  const int i = FindKey(section, key);
  // Only the first matching key in the first such section is removed.
  if (i >= 0) FLines.remove(i);
}

bool TIniFile::UpdateFile() const {
  // Nothing is written without a name or when the file existed but could not be read.
  if (FFileName.isEmpty() || FUnreadable) return false;
  // Creates the whole folder chain when it is missing.
  QDir().mkpath(QFileInfo(FFileName).absolutePath());
  QSaveFile file(FFileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(EncodeSettingsText(Text(), FEncoding, FBom));
  // commit replaces the target only when every write succeeded; otherwise the old file stays as it
  // was.
  return file.commit();
}
