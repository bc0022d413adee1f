/*
 * Checks TIniFile, an INI reader and writer, against files written byte for byte into a fresh
 * temporary folder. A missing file reads as defaults, sections and keys match without regard to
 * case, malformed lines are skipped, and UTF-8, marked UTF-8, CP1252 and UTF-16 text is decoded.
 * Each test writes bytes with Write, builds a TIniFile on the path, calls UpdateFile after its
 * writes and compares the raw result through Read. Files that cannot be decoded stay untouched and
 * are reported once through the scripted interaction, and window placement saves go through the
 * same class.
 */
#include "tinifile.h"
#include "qtprint.h"
#include "scriptedinteraction.h"
#include "windowplacement.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// Each test gets its own QTemporaryDir, so file names may repeat across tests; the folder and its
// files are removed when the fixture is destroyed.
class IniFileTest : public ::testing::Test {
protected:
  // Creates or truncates the file with exactly these bytes and applies no encoding, so a test
  // controls marks and line ends. The file closes when f goes out of scope, before the caller
  // opens it. A failed open is recorded as a test failure, but the path is still returned.
  QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("settings.ini")) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Raw bytes are returned, so comparisons check the encoding and line ends, not only the decoded
  // text.
  QByteArray Read(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  QTemporaryDir dir;
};

// Reads on a missing path fall back to the defaults they are given, and reading must not create
// the file.
TEST_F(IniFileTest, MissingFileReadsAsEmptyWithDefaults) {
  const TIniFile ini(dir.filePath(QStringLiteral("none.ini")));
  EXPECT_FALSE(ini.Exists());
  EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("def")), QStringLiteral("def"));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("b"), 7), 7);
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("A"), QStringLiteral("b"), true));
  EXPECT_TRUE(ini.ReadSections().isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.ini"))));  // reading never creates
  // dir.path() exists on disk but is a folder, so Exists must check more than presence.
  const TIniFile folder(dir.path());  // a folder is not an INI file
  EXPECT_FALSE(folder.Exists());
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreCase) {
  // CR LF ends are accepted and values are trimmed, so the trailing space after c.ini is dropped.
  const TIniFile ini(Write("[Company]\r\nCompanyDataPath = k:\\appdata\\c.ini \r\n[Location]\r\nPublroot=k:\\publ\r\n"));
  EXPECT_TRUE(ini.Exists());
  EXPECT_EQ(ini.ReadString(QStringLiteral("COMPANY"), QStringLiteral("companydatapath"), QString()),
            QStringLiteral("k:\\appdata\\c.ini"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("location"), QStringLiteral("PUBLROOT"), QString()), QStringLiteral("k:\\publ"));
  // A key is found only in its own section: Publroot lives under Location, so under Company the
  // default comes back.
  EXPECT_EQ(ini.ReadString(QStringLiteral("Company"), QStringLiteral("Publroot"), QStringLiteral("-")), QStringLiteral("-"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("Nosection"), QStringLiteral("Publroot"), QStringLiteral("-")), QStringLiteral("-"));
  EXPECT_TRUE(ini.SectionExists(QStringLiteral("LOCATION")));
  EXPECT_TRUE(ini.ValueExists(QStringLiteral("company"), QStringLiteral("COMPANYDATAPATH")));
  // Names come back as the file spells them and in file order, not as the query spelled them.
  EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Company"), QStringLiteral("Location")}));
}

// Each malformed line is skipped without ending the parse: text without '=', an empty key, an
// unclosed header, and comments starting with ';' or '#'.
TEST_F(IniFileTest, OddLinesAreSkippedAndTheRestRead) {
  // A 200000-character value checks that a long line is read whole and not cut at some buffer
  // size.
  const QByteArray overlong(200000, 'x');
  const TIniFile ini(Write("garbage without equals\n"
                           "=no key\n"
                           "[Unclosed\n"
                           "; comment=1\n"
                           "# other comment=2\n"
                           "[A]\n"
                           "key=a=b=c\n"
                           "empty=\n"
                           "   spaced   =   v w   \n"
                           "long=" + overlong + "\n"
                           "nonsense line\n"
                           "after=ok\n"
                           "int1=0x1F\nint2=12abc\nint3= -4 \n"
                           "b1=Ja\nb2=0\nb3=maybe\n"));
  const QString A = QStringLiteral("A");
  // Only the first '=' splits key from value; the remaining '=' signs stay in the value.
  EXPECT_EQ(ini.ReadString(A, QStringLiteral("key"), QString()), QStringLiteral("a=b=c"));
  // An empty value still counts as present, so the empty string comes back, not the default.
  EXPECT_EQ(ini.ReadString(A, QStringLiteral("empty"), QStringLiteral("def")), QString());
  EXPECT_EQ(ini.ReadString(A, QStringLiteral("spaced"), QString()), QStringLiteral("v w"));
  EXPECT_EQ(ini.ReadString(A, QStringLiteral("long"), QString()).size(), overlong.size());
  EXPECT_EQ(ini.ReadString(A, QStringLiteral("after"), QString()), QStringLiteral("ok"));
  EXPECT_EQ(ini.ReadSections(), QStringList{A});
  EXPECT_EQ(ini.ReadString(QStringLiteral("Unclosed"), QStringLiteral("key"), QStringLiteral("-")), QStringLiteral("-"));
  // A 0x prefix is accepted (0x1F gives 31), and so are surrounding spaces (" -4 " gives -4).
  // Trailing letters, as in 12abc, make the default 9 come back.
  EXPECT_EQ(ini.ReadInteger(A, QStringLiteral("int1"), 0), 31);
  EXPECT_EQ(ini.ReadInteger(A, QStringLiteral("int2"), 9), 9);
  EXPECT_EQ(ini.ReadInteger(A, QStringLiteral("int3"), 0), -4);
  // Ja reads as true and 0 as false, while an unrecognised word such as maybe leaves the default.
  EXPECT_TRUE(ini.ReadBool(A, QStringLiteral("b1"), false));
  EXPECT_FALSE(ini.ReadBool(A, QStringLiteral("b2"), true));
  EXPECT_TRUE(ini.ReadBool(A, QStringLiteral("b3"), true));
  // The 11 keys are key, empty, spaced, long, after, int1 to int3 and b1 to b3; the comment lines
  // and the nonsense line add none.
  EXPECT_EQ(ini.ReadSection(A).size(), 11);
}

// Nothing declares the encoding except the mark. The expected strings show that bytes which are
// not valid UTF-8 are read as CP1252, and that a leading UTF-8 mark does not become part of the
// first section name.
TEST_F(IniFileTest, EncodingsAreDetected) {
  const struct { const char* Name; QByteArray Bytes; QString Expected; } cases[] = {
      {"utf8", "[A]\nnaam=Caf\xC3\xA9 \xE2\x82\xAC\n", QStringLiteral("Caf\u00e9 \u20ac")},
      {"bom", "\xEF\xBB\xBF[A]\nnaam=Caf\xC3\xA9\n", QStringLiteral("Caf\u00e9")},
      {"cp1252", "[A]\nnaam=Caf\xE9 \x80 \x93x\x94\n", QStringLiteral("Caf\u00e9 \u20ac \u201cx\u201d")},
  };
  for (const auto& c : cases) {
    // Each case gets its own file, so an earlier case's file is never reused.
    const TIniFile ini(Write(c.Bytes, QString::fromLatin1(c.Name) + QStringLiteral(".ini")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("NAAM"), QString()), c.Expected) << c.Name;
  }
}

// The file is edited in place. A changed value keeps its key's spelling and position, a new key
// goes after the section's last key and before the blank line, and a new section is appended after
// a blank line. Comments and blank lines survive.
TEST_F(IniFileTest, WritingKeepsEverythingElse) {
  const QString path = Write("; settings of the office\r\n"
                             "[First]\r\n"
                             "Alpha=1\r\n"
                             "; keep this comment\r\n"
                             "Beta=2\r\n"
                             "\r\n"
                             "[Second]\r\n"
                             "Gamma=3\r\n");
  TIniFile ini(path);
  ini.WriteString(QStringLiteral("FIRST"), QStringLiteral("beta"), QStringLiteral("two"));  // spelling of the file kept
  ini.WriteInteger(QStringLiteral("first"), QStringLiteral("Delta"), 4);                   // after the last key
  ini.WriteBool(QStringLiteral("Third"), QStringLiteral("On"), true);                       // new section at the end
  // Writes are held in memory until UpdateFile, which returns true when the file is saved.
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Read(path), QByteArray("; settings of the office\r\n"
                                   "[First]\r\n"
                                   "Alpha=1\r\n"
                                   "; keep this comment\r\n"
                                   "Beta=two\r\n"
                                   "Delta=4\r\n"
                                   "\r\n"
                                   "[Second]\r\n"
                                   "Gamma=3\r\n"
                                   "\r\n"
                                   "[Third]\r\n"
                                   "On=1\r\n"));
  // Reads on the same object already reflect DeleteKey and EraseSection, before any UpdateFile.
  TIniFile again(path);
  again.DeleteKey(QStringLiteral("first"), QStringLiteral("ALPHA"));
  again.EraseSection(QStringLiteral("second"));
  EXPECT_EQ(again.ReadSections(), (QStringList{QStringLiteral("First"), QStringLiteral("Third")}));
  EXPECT_EQ(again.ReadSection(QStringLiteral("First")), (QStringList{QStringLiteral("Beta"), QStringLiteral("Delta")}));
}

// Line ends are taken from the file, so LF stays LF. The new value is encoded as its file is:
// UTF-8 for the plain and marked UTF-8 files, and one byte per character for the CP1252 file.
TEST_F(IniFileTest, WritingKeepsLineEndsAndEncoding) {
  const QString lf = Write("[A]\nx=1\n", QStringLiteral("lf.ini"));
  const QString cp = Write("[A]\r\nnaam=Caf\xE9\r\n", QStringLiteral("cp.ini"));
  const QString bom = Write("\xEF\xBB\xBF[A]\r\nnaam=Caf\xC3\xA9\r\n", QStringLiteral("bom.ini"));
  for (const QString& path : {lf, cp, bom}) {
    TIniFile ini(path);
    ini.WriteString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("\u00e9\u20ac"));
    ASSERT_TRUE(ini.UpdateFile());
  }
  EXPECT_EQ(Read(lf), QByteArray("[A]\nx=1\ny=\xC3\xA9\xE2\x82\xAC\n"));
  EXPECT_EQ(Read(cp), QByteArray("[A]\r\nnaam=Caf\xE9\r\ny=\xE9\x80\r\n"));
  EXPECT_EQ(Read(bom), QByteArray("\xEF\xBB\xBF[A]\r\nnaam=Caf\xC3\xA9\r\ny=\xC3\xA9\xE2\x82\xAC\r\n"));
}

// Text in UTF-16 with its byte-order mark, as Windows' own INI functions write it.
QByteArray Utf16(const QString& text, bool littleEndian) {
  // The byte-order mark is prepended by hand before the encoded text, one mark for each byte
  // order.
  QStringEncoder enc(littleEndian ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
  return QByteArray(littleEndian ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(enc.encode(text));
}

// UTF-16 files in both byte orders are decoded, including a character outside the Basic
// Multilingual Plane, which is stored as a surrogate pair. They are written back in the same byte
// order and with the same line ends.
TEST_F(IniFileTest, Utf16FilesAreReadAndWrittenBackInUtf16WithTheirLineEnds) {
  const struct { const char* Name; bool Le; QString Eol; } cases[] = {
      {"le-crlf", true, QStringLiteral("\r\n")},
      {"le-lf", true, QStringLiteral("\n")},
      {"be-crlf", false, QStringLiteral("\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // %1 is the case's line end. The blank line between the sections lets the test check that a
    // new key goes before it.
    const QString before = QStringLiteral("[User]%1Username=Jan Smit%1Myname=Jos\u00e9 \U0001F600%1%1[Other]%1x=1%1").arg(c.Eol);
    const QString path = Write(Utf16(before, c.Le), QString::fromLatin1(c.Name) + QStringLiteral(".ini"));
    TIniFile ini(path);
    EXPECT_TRUE(ini.Exists());
    EXPECT_EQ(ini.Encoding(), c.Le ? TIniEncoding::Utf16LE : TIniEncoding::Utf16BE);
    EXPECT_EQ(ini.ReadString(QStringLiteral("user"), QStringLiteral("username"), QString()), QStringLiteral("Jan Smit"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("User"), QStringLiteral("Myname"), QString()),
              QStringLiteral("Jos\u00e9 \U0001F600"));
    // Top must land after Myname and before the blank line ahead of [Other], and Place is appended
    // at the end.
    ini.WriteInteger(QStringLiteral("User"), QStringLiteral("Top"), 12);
    ini.WriteString(QStringLiteral("Place"), QStringLiteral("Stad"), QStringLiteral("\u20ac-stad"));
    ASSERT_TRUE(ini.UpdateFile());
    const QString after = QStringLiteral("[User]%1Username=Jan Smit%1Myname=Jos\u00e9 \U0001F600%1Top=12%1%1"
                                         "[Other]%1x=1%1%1[Place]%1Stad=\u20ac-stad%1").arg(c.Eol);
    EXPECT_EQ(Read(path), Utf16(after, c.Le));
  }
}

// SaveWindowPlacement writes through TIniFile, so a UTF-16 LE file it touches stays UTF-16 LE with
// CR LF ends, and its [User] section stays unchanged at the start.
TEST_F(IniFileTest, WindowPlacementSavedInAUtf16UserFileKeepsItUtf16) {
  const QString user = QStringLiteral("[User]\r\nUsername=Jan Smit\r\n");
  const QString path = Write(Utf16(user, true), QStringLiteral("vrixversie.ini"));
  QWidget window;
  window.setObjectName(QStringLiteral("FormVrixVersie"));
  window.setGeometry(40, 50, 640, 480);
  SaveWindowPlacement(&window, path);
  const QByteArray bytes = Read(path);
  ASSERT_TRUE(bytes.startsWith(Utf16(user, true)));
  const TIniFile saved(path);
  EXPECT_EQ(saved.Encoding(), TIniEncoding::Utf16LE);
  EXPECT_EQ(saved.ReadString(QStringLiteral("User"), QStringLiteral("Username"), QString()), QStringLiteral("Jan Smit"));
  // The placement section is named by the object name followed by the monitor signature.
  const QString section = QStringLiteral("FormVrixVersie") + MonitorSignature();
  EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("Width"), -1), 640);
  // Every line ends in CR LF, as the file did.
  const QString text = TIniFile::DecodeSettingsText(bytes);
  // When the count of CR LF pairs equals the count of all LF characters, no bare LF line was
  // added.
  EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(u'\n'));
}

// Each case is bytes that cannot be decoded as text. Each must read as a missing file, refuse
// UpdateFile and keep its bytes, and it must raise exactly one warning that names the native path.
TEST_F(IniFileTest, UndecodableFileReadsEmptyIsReportedOnceAndNeverWritten) {
  // ui.Shown collects the messages shown; it is cleared for each case, so each case's count stands
  // alone.
  TScriptedInteraction ui;
  QByteArray lone = Utf16(QStringLiteral("[A]\nx=1\n"), true);
  lone.append("\x00\xD8", 2);  // a high surrogate without its partner
  const struct { const char* Name; QByteArray Bytes; } cases[] = {
      {"odd-length", Utf16(QStringLiteral("[A]\r\nx=1\r\n"), true) + "x"},
      {"lone-surrogate", lone},
      {"utf16-without-mark", Utf16(QStringLiteral("[A]\r\nx=1\r\n"), true).mid(2)},
      {"utf32", QByteArray("\xFF\xFE\x00\x00[\x00\x00\x00", 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ui.Shown.clear();
    const QString path = Write(c.Bytes, QString::fromLatin1(c.Name) + QStringLiteral(".ini"));
    // Two passes with fresh TIniFile objects show that the warning is not repeated for a second
    // object on the same path.
    for (int pass = 0; pass < 2; ++pass) {
      TIniFile ini(path);
      EXPECT_FALSE(ini.Exists());
      EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("def")), QStringLiteral("def"));
      ini.WriteInteger(QStringLiteral("A"), QStringLiteral("y"), 2);
      // UpdateFile returns false rather than overwrite a file it could not read.
      EXPECT_FALSE(ini.UpdateFile());
    }
    EXPECT_EQ(Read(path), c.Bytes);
    ASSERT_EQ(ui.Shown.size(), 1);
    EXPECT_EQ(ui.Shown[0].Kind, QStringLiteral("Warning"));
    EXPECT_TRUE(ui.Shown[0].Text.contains(QDir::toNativeSeparators(path))) << ui.Shown[0].Text.toStdString();
  }
}

// Each CR, LF or CR LF in a value, section name or key becomes one space on write, so written text
// can never start a new header or key line.
TEST_F(IniFileTest, WrittenLineBreaksNeverStartANewLine) {
  const QString path = Write("[A]\r\nx=1\r\n");
  TIniFile ini(path);
  ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("een\r\n[Evil]\nkey=2\rdrie"));
  ini.WriteString(QStringLiteral("B\n[C]"), QStringLiteral("k\r\nj"), QStringLiteral("v"));
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Read(path), QByteArray("[A]\r\nx=een [Evil] key=2 drie\r\n\r\n[B [C]]\r\nk j=v\r\n"));
  const TIniFile again(path);
  // On reading, the header [B [C]] gives the name B [C, because the name ends at the first ']'.
  EXPECT_EQ(again.ReadSections(), (QStringList{QStringLiteral("A"), QStringLiteral("B [C")}));
  EXPECT_EQ(again.ReadString(QStringLiteral("A"), QStringLiteral("x"), QString()), QStringLiteral("een [Evil] key=2 drie"));
  EXPECT_FALSE(again.SectionExists(QStringLiteral("Evil")));
}

// Writing to a path whose folders do not exist creates them and writes UTF-8 without a mark and
// with CR LF ends. An empty path cannot be saved, so UpdateFile returns false.
TEST_F(IniFileTest, NewFileIsCreatedWithItsFolderAsUtf8) {
  const QString path = dir.filePath(QStringLiteral("sub/deeper/new.ini"));
  TIniFile ini(path);
  ini.WriteString(QStringLiteral("Sec"), QStringLiteral("Key"), QStringLiteral("\u00e9"));
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Read(path), QByteArray("[Sec]\r\nKey=\xC3\xA9\r\n"));
  EXPECT_FALSE(TIniFile(QString()).UpdateFile());
}
}  // namespace
