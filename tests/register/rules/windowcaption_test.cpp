// The caption of the main window names what is current.
#include "qtprint.h"
#include "windowcaption.h"

#include <gtest/gtest.h>

namespace {

TEST(Caption, NamesWhatIsCurrent) {
  TCaptionParts p;
  // An empty TCaptionParts gives the bare prefix without a colon; each part below appears only
  // once its Has flag is set, so the expected caption grows by one part per step.
  EXPECT_EQ(BuildCaption(p), QStringLiteral("VRIXversie"));
  p.HasProject = true;
  p.Prnr = QStringLiteral("4001");
  p.Promschr = QStringLiteral("School");
  EXPECT_EQ(BuildCaption(p), QStringLiteral("VRIXversie: 4001 School"));
  p.HasDrawing = true;
  p.Tnr = QStringLiteral("101");
  p.Onderw = QStringLiteral("Gevels");
  EXPECT_EQ(BuildCaption(p), QStringLiteral("VRIXversie: 4001 School, BLAD :101 Gevels"));
  p.HasRevision = true;
  p.Wijz = QStringLiteral("B");
  p.Wijzdat = QStringLiteral("02-10-2023");
  EXPECT_EQ(BuildCaption(p),
            QStringLiteral("VRIXversie: 4001 School, BLAD :101 Gevels ,WIJZIGING :B dd:02-10-2023"));
  // StartCaption joins its text to the prefix with " >" instead of ": ".
  EXPECT_EQ(StartCaption(QStringLiteral("4001 School")), QStringLiteral("VRIXversie >4001 School"));
}

}  // namespace
