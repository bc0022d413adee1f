#pragma once
// The small layout rules of the main window, as plain functions so they can be
// checked without building the window.
#include <QString>

// Left panel widths: collapsed, normal and wide (the wide one holds the PDF preview).
constexpr int LeftPanelCollapsed = 32;
constexpr int LeftPanelNormal = 248;
constexpr int LeftPanelWide = 600;
// The right panel's collapsed width and the width of its splitter.
constexpr int RightPanelCollapsed = 22;
constexpr int RightSplitterWidth = 3;

// The left panel button: its caption (">" when the panel is narrow, "<" when open) and the
// panel width, before and after a click.
struct TLeftPanelState {
  int Width = LeftPanelNormal;
  QString Button = QStringLiteral("<");
};
TLeftPanelState LeftPanelButtonClick(const TLeftPanelState& state, bool viewerPreviewOn);
// A resize of the left panel: below the collapsed width it is raised to it and the button
// shows ">".
TLeftPanelState LeftPanelResized(const TLeftPanelState& state);

// The right panel button (a check button).
struct TRightPanelState {
  int Width = 0;
  int Remembered = 0;  // the last open width
  QString Button = QStringLiteral(">");
};
TRightPanelState RightPanelButtonClick(const TRightPanelState& state, bool checked);

// "Font grootte": 8, 9, ... 13 and back to 8.
int NextFontSize(int size);
