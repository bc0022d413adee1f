/*
 * Tests the archive's file-name builders: MakeGuidFileName, the history and publication paths and
 * links, the masks that find a revision's or a drawing's files, and the refusal of unsafe name
 * parts. Every refusal both throws EAbort and shows one warning, so tests count warnings per call.
 * GuidFileNameTest replaces the identifier source so each new identifier is kNewBare, and clears
 * the replacement afterwards.
 */
#include "archivedirs.h"
#include "archivefilenames.h"
#include "archivefixture.h"
#include "docid.h"
#include "filenamepart.h"
#include "talerrors.h"

#include <QDir>

namespace {

// kDocId is the braced form callers pass, and kBare the same identifier without braces, as file
// names carry it. kNewBare is the fixed source's identifier without braces.
const QString kDocId = QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
const QString kBare = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
const QString kNewBare = QStringLiteral("11111111-2222-3333-4444-555555555555");

class GuidFileNameTest : public ArchiveDriveTest {
protected:
  // The history folder must exist so MakeGuidFileName can tell an existing folder from a folder
  // plus identifier.
  GuidFileNameTest() {
    SetGuidSource([] { return QUuid(QStringLiteral("{11111111-2222-3333-4444-555555555555}")); });
    Drive.MakeDir(QStringLiteral("historie/4001/tekeningen/BK"));
  }
  ~GuidFileNameTest() override { SetGuidSource({}); }
};

// guidFile is both input and result, and first receives the bare identifier. An existing folder,
// with or without a delimiter, gets a new identifier plus the source's extension. A given
// identifier is kept, and so is its own extension. An identifier alone or nothing at all takes the
// source's folder.
TEST_F(GuidFileNameTest, MakeGuidFileNameFromAFolderOrAFolderPlusIdentifier) {
  const QString hist = QStringLiteral("k:\\historie\\4001\\tekeningen\\BK");
  const QString source = QStringLiteral("k:\\import\\Plan.PDF");
  const struct {
    const char* name;
    QString guidFile;
    QString expectedFile;
    QString expectedFirst;
  } cases[] = {
      {"ExistingFolderGetsANewIdentifier", hist, hist + u'\\' + kNewBare + QStringLiteral(".PDF"), kNewBare},
      {"ExistingFolderWithDelimiter", hist + u'\\', hist + u'\\' + kNewBare + QStringLiteral(".PDF"), kNewBare},
      {"FolderPlusIdentifier", hist + u'\\' + kBare, hist + u'\\' + kBare + QStringLiteral(".PDF"), kBare},
      {"IdentifierWithItsOwnExtension", hist + u'\\' + kBare + QStringLiteral(".dwg"),
       hist + u'\\' + kBare + QStringLiteral(".dwg"), kBare},
      {"IdentifierAloneTakesTheSourceFolder", kBare, QStringLiteral("k:\\import\\") + kBare + QStringLiteral(".PDF"),
       kBare},
      {"NothingGivenTakesTheSourceFolder", QString(),
       QStringLiteral("k:\\import\\") + kNewBare + QStringLiteral(".PDF"), kNewBare},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString guidFile = c.guidFile;
    QString first;
    MakeGuidFileName(source, guidFile, first);
    EXPECT_EQ(guidFile, c.expectedFile);
    EXPECT_EQ(first, c.expectedFirst);
  }
}

// Expert mode logs two lines: the first name, then the folder without its trailing delimiter.
TEST_F(GuidFileNameTest, MakeGuidFileNameLogsInExpertMode) {
  Ui.SetExpert(true);
  QString guidFile = QStringLiteral("k:\\historie\\4001\\tekeningen\\BK\\") + kBare;
  QString first;
  MakeGuidFileName(QStringLiteral("c:\\in\\a.pdf"), guidFile, first);
  EXPECT_EQ(Ui.Logs, (QStringList{QStringLiteral("AguidfileFirstname:") + kBare,
                                  QStringLiteral("Aguidfilepath:k:\\historie\\4001\\tekeningen\\BK")}));
}

using ArchiveFileNameTest = ArchiveDriveTest;

// File paths keep the source extension's case, while the link lowers it and uses "<project>/docs/"
// with forward slashes. GuidFileTarget has no extension. Each strips the braces from kDocId.
TEST_F(ArchiveFileNameTest, ExtensionCaseIsKeptInFileNamesAndLoweredInLinks) {
  const QString source = QStringLiteral("c:\\scans\\Plan.PDF");
  EXPECT_EQ(HistoryFilePath(QStringLiteral("k:\\historie\\4001\\tekeningen\\BK"), kDocId, source),
            QStringLiteral("k:\\historie\\4001\\tekeningen\\BK\\") + kBare + QStringLiteral(".PDF"));
  EXPECT_EQ(PublicationFilePath(QStringLiteral("k:\\publ\\4001\\tekeningen\\BK\\"), QStringLiteral("K-101"), source),
            QStringLiteral("k:\\publ\\4001\\tekeningen\\BK\\K-101.PDF"));
  EXPECT_EQ(HistoryFileLink(QStringLiteral("4001"), kDocId, source),
            QStringLiteral("4001/docs/") + kBare + QStringLiteral(".pdf"));
  EXPECT_EQ(GuidFileTarget(QStringLiteral("k:\\historie\\4001\\tekeningen\\BK"), kDocId),
            QStringLiteral("k:\\historie\\4001\\tekeningen\\BK\\") + kBare);
  EXPECT_TRUE(Ui.Shown.isEmpty());
}

// RevisionFilesMask takes every extension of one identifier and no other identifier or drawing.
// The listing sorts .dwg before .pdf, so files[1] is the pdf. DrawingFilesMask ignores case, so
// "k-101" finds K-101.pdf.
TEST_F(ArchiveFileNameTest, ARevisionOwnsAllFilesOfItsIdentifier) {
  const QString dir = QStringLiteral("historie/4001/tekeningen/BK/");
  Drive.MakeFile(dir + kBare + QStringLiteral(".pdf"));
  Drive.MakeFile(dir + kBare + QStringLiteral(".dwg"));
  Drive.MakeFile(dir + QStringLiteral("99999999-2222-3333-4444-555555555555.pdf"));
  Drive.MakeFile(dir + QStringLiteral("K-101.pdf"));
  const QStringList files =
      ListFilesRecursive(QStringLiteral("k:\\historie\\4001\\tekeningen\\BK"), RevisionFilesMask(kDocId), true);
  EXPECT_EQ(files, (QStringList{Drive.Path(dir + kBare + QStringLiteral(".dwg")),
                                Drive.Path(dir + kBare + QStringLiteral(".pdf"))}));
  EXPECT_EQ(HistoryFileLink(QStringLiteral("4001"), kDocId, files[1]),
            QStringLiteral("4001/docs/") + kBare + QStringLiteral(".pdf"));
  EXPECT_EQ(ListFilesRecursive(QStringLiteral("k:\\historie\\4001\\tekeningen\\BK"),
                               DrawingFilesMask(QStringLiteral("k-101")), true),
            QStringList{Drive.Path(dir + QStringLiteral("K-101.pdf"))});
}

// Each hostile value tries to leave the folder, name another drive or share, act as a wildcard, or
// hold a control character. IsSafeFileNamePart shows nothing itself. The five builders each throw
// and warn once, giving exactly five warnings. GuidFileTarget gets the value braced, as it expects
// an identifier.
TEST_F(ArchiveFileNameTest, HostileDrawingNumbersAndIdentifiersAreRefused) {
  const QString hostile[] = {
      QStringLiteral("..\\..\\buiten"), QStringLiteral("../buiten"), QStringLiteral("a/b"),
      QStringLiteral("c:buiten"),       QStringLiteral("\\\\server\\share\\x"), QStringLiteral(".."),
      QStringLiteral("*"),              QStringLiteral("K-1?"), QStringLiteral("K\n1"),
  };
  const QString publ = QStringLiteral("k:\\publ\\4001\\tekeningen\\BK");
  for (const QString& value : hostile) {
    SCOPED_TRACE(value.toStdString());
    Ui.Shown.clear();
    EXPECT_FALSE(IsSafeFileNamePart(value));
    EXPECT_THROW(PublicationFilePath(publ, value, QStringLiteral("a.pdf")), EAbort);
    EXPECT_THROW(HistoryFilePath(publ, value, QStringLiteral("a.pdf")), EAbort);
    EXPECT_THROW(GuidFileTarget(publ, AddBraces(value)), EAbort);
    EXPECT_THROW(DrawingFilesMask(value), EAbort);
    EXPECT_THROW(RevisionFilesMask(value), EAbort);
    const QStringList warnings = Ui.Texts(QStringLiteral("Warning"));
    ASSERT_EQ(warnings.size(), 5);
    EXPECT_EQ(warnings[0], UnsafeFileNameMessage(value));
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Ongeldige naam voor een bestand in het archief: \"") +
                                       value + u'"'));
  }
  // Ordinary drawing numbers pass, dots and spaces included.
  for (const QString& value : {QStringLiteral("K-101"), QStringLiteral("A.1"), QStringLiteral("101 b"),
                               QStringLiteral("BK_02-3"), kDocId}) {
    EXPECT_TRUE(IsSafeFileNamePart(StripBraces(value))) << value.toStdString();
  }
  // Dots inside a drawing number stay, and the extension is simply appended.
  EXPECT_EQ(PublicationFilePath(publ, QStringLiteral("A.1"), QStringLiteral("x.Pdf")),
            publ + QStringLiteral("\\A.1.Pdf"));
}

// A name that is empty or only dots names the folder itself or its parent; one that begins
// with a dot is a hidden file the program's listings skip.
TEST_F(ArchiveFileNameTest, NamesThatAreEmptyOnlyDotsOrBeginWithADotAreRefused) {
  // Blank names, names of dots and spaces, and names starting with a dot before digits or letters
  // are all refused.
  const struct {
    const char* Value;
    bool Safe;
  } cases[] = {
      {".", false},     {"..", false},  {"...", false},   {"", false},    {" ", false}, {" . ", false},
      {". .", false},   {".pdf", false}, {"..pdf", false}, {".5", false},  {"a.b", true}, {"K01", true},
      {"K-01.1", true}, {"101 b", true},
  };
  for (const auto& c : cases) {
    const QString value = QString::fromUtf8(c.Value);
    EXPECT_EQ(IsSafeFileNamePart(value), c.Safe) << '"' << c.Value << '"';
  }
  // An identifier of dots names the history folder.
  EXPECT_FALSE(IsSafeFileNamePart(StripBraces(QStringLiteral("{.}"))));
  // The message quotes the value, and a period follows right after the closing quote.
  EXPECT_TRUE(UnsafeFileNameMessage(QStringLiteral(".")).startsWith(
      QStringLiteral("Ongeldige naam voor een bestand in het archief: \".\".")));
}

// The whole name the archive builds is checked, not only the number or identifier in it.
TEST_F(ArchiveFileNameTest, BuiltNamesAreCheckedWhole) {
  // dotId is the bare form of the identifier "{.}", used here as a stem.
  const QString dotId = StripBraces(QStringLiteral("{.}"));
  const struct {
    QString Stem;
    QString Extension;
    QString Name;     // empty: refused
    QString Refused;  // the name the warning shows
  } cases[] = {
      {"101", ".pdf", "101.pdf", ""},
      {"A.1", ".Pdf", "A.1.Pdf", ""},
      {"101", "", "101", ""},
      {".", ".pdf", "", "."},      // a hidden "..pdf"
      {".", ".", "", "."},         // ".." names the parent folder
      {dotId, ".pdf", "", dotId},  // the identifier "{.}"
      {"", ".pdf", "", ""},        // a hidden ".pdf"
      {"a.", ".pdf", "", "a..pdf"},
      {"101", ".p*f", "", "101.p*f"},
      {"101", ".p\tdf", "", "101.p\tdf"},
  };
  // When the stem itself is unsafe, the single warning names the stem. When the stem passes but
  // the joined name does not, it names the whole name: "a." passes, yet "a..pdf" is refused.
  for (const auto& c : cases) {
    SCOPED_TRACE((c.Stem + " + " + c.Extension).toStdString());
    Ui.Shown.clear();
    const QString name = ArchiveFileName(c.Stem, c.Extension);
    EXPECT_EQ(name, c.Name);
    const QStringList warnings = Ui.Texts(QStringLiteral("Warning"));
    if (name.isEmpty()) EXPECT_EQ(warnings, QStringList{UnsafeFileNameMessage(c.Refused)});
    else EXPECT_TRUE(warnings.isEmpty());
  }
  // The path builders check the whole name as well.
  const QString publ = QStringLiteral("k:\\publ\\4001\\tekeningen\\BK");
  // The path builders take the extension from the source name, so a wildcard there is refused too.
  EXPECT_THROW(PublicationFilePath(publ, QStringLiteral("."), QStringLiteral("a.pdf")), EAbort);
  EXPECT_THROW(PublicationFilePath(publ, QStringLiteral("101"), QStringLiteral("a.p?f")), EAbort);
  EXPECT_THROW(HistoryFilePath(publ, kDocId, QStringLiteral("a.p*f")), EAbort);
}

// The last dot splits "...pdf" into the first name ".." and ".pdf", so the parent-folder name is
// refused with one warning.
TEST_F(ArchiveFileNameTest, MakeGuidFileNameRefusesAParentFolderName) {
  QString guidFile = QStringLiteral("k:\\historie\\...pdf");  // first name ".."
  QString first;
  EXPECT_THROW(MakeGuidFileName(QStringLiteral("c:\\a.pdf"), guidFile, first), EAbort);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")).size(), 1);
}

}  // namespace
