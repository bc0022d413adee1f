#pragma once
// The pick lists of the register grids. Each list starts with an empty entry; the value a
// grid stores is the chosen entry's code, its first word.
#include <QStringList>

// The phase list ("fase"): codes "01" to "10". Entries 01 to 08 end with one blank.
QStringList PhaseList();
// Drawing status ("s" of a drawing).
QStringList DrawingStatusList();
// Drawing mark ("p").
QStringList DrawingMarkList();
// Revision status ("S" of a revision).
QStringList RevisionStatusList();
// Scale ("schaal") and paper format ("formaat").
QStringList ScaleList();
QStringList FormatList();

// The code a pick-list entry stands for: its first word ("04 Voorontwerp (VO) " -> "04").
QString PickListCode(const QString& entry);
// The entry of `list` whose code is `code`; `code` itself when none has it.
QString PickListEntry(const QStringList& list, const QString& code);
