/*
 * Checks the document-identifier helpers: removing and adding braces, making new GUID texts in
 * braced and bare form, the text returned when the GUID source yields a null UUID, and validating
 * stored identifiers. SetGuidSource swaps the generator that NewGuidText and NewBareGuidText draw
 * from. Every test that installs a source puts the default back with an empty function right after
 * generating, before its checks run. A later test that makes identifiers then gets real GUIDs
 * again.
 */
#include "docid.h"

#include <QRegularExpression>
#include <QSet>
#include "archivefixture.h"

namespace {

// One row of the brace table: the input, what StripBraces must return for it, and what AddBraces
// must return for it.
struct BraceCase {
  const char* in;
  const char* stripped;
  const char* braced;
};

TEST(DocIdTest, StripAndAddBraces) {
  // Empty input stays empty under both functions. StripBraces removes braces anywhere, so "A{B}C"
  // gives "ABC" and "{{A}}" gives "A". AddBraces only completes a missing outer brace, so "{ABC"
  // becomes "{ABC}", while "A{B}C" and "{{A}}" come back unchanged.
  const BraceCase cases[] = {
      {"", "", ""},
      {"{}", "", "{}"},
      {"ABC", "ABC", "{ABC}"},
      {"{ABC}", "ABC", "{ABC}"},
      {"{ABC", "ABC", "{ABC}"},
      {"ABC}", "ABC", "{ABC}"},
      {"A{B}C", "ABC", "A{B}C"},
      {"{{A}}", "A", "{{A}}"},
  };
  for (const BraceCase& c : cases) {
    // The expectations print only results, so the input is attached to every failure inside this
    // loop.
    SCOPED_TRACE(c.in);
    EXPECT_EQ(StripBraces(QString::fromUtf8(c.in)), QString::fromUtf8(c.stripped));
    EXPECT_EQ(AddBraces(QString::fromUtf8(c.in)), QString::fromUtf8(c.braced));
  }
}

TEST(DocIdTest, NewIdentifiersHaveTheBracedAndBareForms) {
  // 38 characters: a brace, then upper-case hex in groups of 8-4-4-4-12 joined by dashes, then a
  // closing brace. A lower-case digit fails the match.
  const QRegularExpression braced(QStringLiteral(
      "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
  QSet<QString> seen;
  // 50 identifiers must all be distinct: the set drops duplicates, so its size would fall below 50
  // if any repeated.
  for (int i = 0; i < 50; ++i) {
    const QString guid = NewGuidText();
    EXPECT_TRUE(braced.match(guid).hasMatch()) << guid.toStdString();
    EXPECT_TRUE(IsValidDocId(guid));
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 50);
  const QString bare = NewBareGuidText();
  // 32 hex digits and 4 dashes. Bracing the bare form must satisfy the upper-case braced pattern,
  // so the bare form uses the same digits and case.
  EXPECT_EQ(bare.size(), 36);
  EXPECT_TRUE(braced.match(AddBraces(bare)).hasMatch()) << bare.toStdString();
}

TEST(DocIdTest, FoutWhenNoIdentifierCanBeMade) {
  // A source that returns the null UUID makes both generators return the text "FOUT" instead of a
  // formatted zero GUID.
  SetGuidSource([] { return QUuid(); });
  const QString braced = NewGuidText();
  const QString bare = NewBareGuidText();
  // The source is reset before any check, so the last line of this test already sees the default
  // generator.
  SetGuidSource({});
  EXPECT_EQ(braced, QStringLiteral("FOUT"));
  EXPECT_EQ(bare, QStringLiteral("FOUT"));
  EXPECT_FALSE(IsValidDocId(braced));
  EXPECT_NE(NewGuidText(), QStringLiteral("FOUT"));
}

TEST(DocIdTest, FixedSourceGivesUpperCaseText) {
  // The source gives lower-case digits; NewGuidText must return them upper-case and braced.
  SetGuidSource([] { return QUuid(QStringLiteral("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}")); });
  const QString braced = NewGuidText();
  SetGuidSource({});
  EXPECT_EQ(braced, QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));
}

// Accepted here: exactly 36 characters bare or 38 braced. The hex digits may be in any case, the
// dashes must sit after groups 8-4-4-4, and there is at most one brace pair, at both ends. Length
// alone is not enough, as the "FOUT…" and "G" rows show.
TEST(DocIdTest, ValidityOfAStoredIdentifier) {
  const struct {
    QString docid;
    bool valid;
  } cases[] = {
      {QString(), false},
      {QStringLiteral("{}"), false},
      {QStringLiteral("FOUT"), false},
      {QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F"), false},     // 35
      {QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F}"), false},   // 35 braced
      {QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"), true},     // bare
      {QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"), true},   // braced
      {QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9A}"), false}, // 37
      {QStringLiteral("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}"), true},   // written by another tool
      {QStringLiteral("0a1B2c3D-4E5F-6071-8293-A4b5c6d7e8f9"), true},     // mixed case, bare
      // 36 characters without braces, but not the form of a GUID.
      {QStringLiteral("FOUTFOUT-FOUT-FOUT-FOUT-FOUTFOUTFOUT"), false},
      {QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8G9}"), false},  // G is no hex digit
      {QStringLiteral("0A1B2C3D4E5F-6071-8293-A4B5C6D7E8F9-"), false},    // dashes misplaced
      {QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9  "), false},  // 38 with blanks
      {QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7ÉÉF9"), false},
      {QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"), false},   // no closing brace
      {QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"), false},   // no opening brace
      {QStringLiteral("}0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9{"), false},  // braces reversed
      {QStringLiteral("{{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}}"), false},
      {QStringLiteral("{0A1B2C3D-4E5F-{6071}-8293-A4B5C6D7E8}"), false},  // braces inside
      {QStringLiteral("0A1B2C3D/4E5F/6071/8293/A4B5C6D7E8F9"), false},    // a path, not an id
  };
  // The identifier is streamed with each failure, since the loop gives no other hint of which row
  // failed.
  for (const auto& c : cases) EXPECT_EQ(IsValidDocId(c.docid), c.valid) << c.docid.toStdString();
}

}  // namespace
