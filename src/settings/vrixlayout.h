#pragma once
// The main window's layout, written to the user's program INI (GetTalUserAppIni) on closing:
// [Layout] LeftPanelWidth, RightPanelWidth and [Projects] Columnwidth0, Columnwidth1, ...
// Saving the window placement itself is SaveWindowPlacement's work; the main window's
// SessionIniClose calls both.
#include <QVector>

struct TVrixLayout {
  int LeftPanelWidth = 0;
  int RightPanelWidth = 0;
  QVector<int> ProjectColumnWidths;  // the project list's columns, from index 0
};

// Loads the user's program INI (an absent file counts as empty), writes the layout keys and
// writes the file back, creating it and its folder when missing. Returns false when the file
// could not be written.
bool WriteLayout(const TVrixLayout& layout);
