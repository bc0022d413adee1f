// The found-files pane: sorted by name ignoring case, as high as its entries (an empty list
// one entry high after a publication search, 10 pixels after a history search, never higher
// than the room it is given), the last PDF selected for the preview, the selected entry.
#include "qtprint.h"
#include "tfoundfilespane.h"

#include <QListWidget>

namespace {

QStringList Entries(const TFoundFilesPane& pane) {
  QStringList out;
  for (int i = 0; i < pane.count(); ++i) out.append(pane.item(i)->text());
  return out;
}

TEST(FoundFilesPane, SortsIgnoringCaseAndSizesToItsEntries) {
  TFoundFilesPane pane;
  EXPECT_EQ(pane.objectName(), QStringLiteral("ListBoxOpen"));
  EXPECT_EQ(pane.statusTip(), QStringLiteral("De gevonden wijzigingen"));
  const int entry = pane.EntryHeight();
  pane.ShowFiles({"/k/publ/b.pdf", "/k/publ/A.dwg", "/k/publ/a.pdf"}, TFoundFilesSource::History, 1000);
  EXPECT_EQ(Entries(pane), (QStringList{"/k/publ/A.dwg", "/k/publ/a.pdf", "/k/publ/b.pdf"}));
  EXPECT_EQ(pane.height(), 3 * entry + 10);

  const struct {
    const char* name;
    TFoundFilesSource source;
    int files;
    int room;
    int height;
  } cases[] = {
      {"empty publication search", TFoundFilesSource::Publication, 0, 1000, entry + 10},
      {"empty history search", TFoundFilesSource::History, 0, 1000, 10},
      {"long list in little room", TFoundFilesSource::History, 40, 5 * entry, 5 * entry},
      {"room smaller than one entry is ignored", TFoundFilesSource::History, 2, entry, 2 * entry + 10},
  };
  for (const auto& c : cases) {
    QStringList files;
    for (int i = 0; i < c.files; ++i) files.append(QStringLiteral("/k/h/%1.pdf").arg(i, 3, 10, QChar(u'0')));
    pane.ShowFiles(files, c.source, c.room);
    EXPECT_EQ(pane.height(), c.height) << c.name;
    EXPECT_EQ(pane.count(), c.files) << c.name;
  }
}

// The preferred entry when it is listed, else the last PDF; only that one is selected.
TEST(FoundFilesPane, SelectsThePreferredOrTheLastPdfAndReportsTheSelection) {
  TFoundFilesPane pane;
  pane.ShowFiles({"/k/h/A.PDF", "/k/h/B.pdf", "/k/h/C.dwg"}, TFoundFilesSource::History, 1000);
  EXPECT_EQ(pane.SelectedFile(), QString());
  const struct {
    const char* preferred;
    const char* selected;
  } cases[] = {{"", "/k/h/B.pdf"},
               {"/k/h/A.PDF", "/k/h/A.PDF"},
               {"/k/h/a.pdf", "/k/h/B.pdf"},  // not listed as such
               {"/k/h/Z.pdf", "/k/h/B.pdf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preferred);
    EXPECT_EQ(pane.SelectPdf(QString::fromLatin1(c.preferred)), QString::fromLatin1(c.selected));
    EXPECT_EQ(pane.SelectedFiles(), QStringList{QString::fromLatin1(c.selected)});
  }
  pane.ShowFiles({"/k/h/C.dwg"}, TFoundFilesSource::History, 1000);
  EXPECT_EQ(pane.SelectPdf(), QString());
  EXPECT_EQ(pane.SelectedFile(), QString());
}

}  // namespace
