/*
 * Pure functions that turn a panel's width and button caption, plus a click or resize, into the
 * next state; the right panel keeps its last open width so it can be restored. The font size steps
 * upward and wraps back to 8.
 */
#include "mainwindowrules.h"

// Example: {32, ">"} becomes {248, "<"}. With the preview on, {300, ">"} becomes {600, "<"}. A
// click on "<" at 600 gives {248, "<"}, and a click at 248 gives {32, ">"}.
TLeftPanelState LeftPanelButtonClick(const TLeftPanelState& state, bool viewerPreviewOn) {
  TLeftPanelState s = state;
  if (state.Button == QStringLiteral(">")) {
    // The panel is narrow: open it.
    if (state.Width >= LeftPanelNormal)
      s.Width = (viewerPreviewOn && state.Width < LeftPanelWide) ? LeftPanelWide : LeftPanelNormal;
    else
      s.Width = LeftPanelNormal;
    s.Button = QStringLiteral("<");
  } else {
    // The panel is open: a normal panel collapses, a wide one returns to normal.
    if (state.Width <= LeftPanelNormal) {
      s.Width = LeftPanelCollapsed;
      s.Button = QStringLiteral(">");
    } else {
      s.Width = LeftPanelNormal;
    }
  }
  return s;
}

TLeftPanelState LeftPanelResized(const TLeftPanelState& state) {
  TLeftPanelState s = state;
  // A drag to 20 gives {32, ">"}. Wider sizes pass through unchanged.
  if (s.Width < LeftPanelCollapsed) {
    s.Width = LeftPanelCollapsed;
    s.Button = QStringLiteral(">");
  }
  return s;
}

TRightPanelState RightPanelButtonClick(const TRightPanelState& state, bool checked) {
  TRightPanelState s = state;
  // Remembered keeps its default 0 until a non-collapsed width has been seen.
  if (state.Width != RightPanelCollapsed) s.Remembered = state.Width;
  if (checked) {
    s.Width = RightPanelCollapsed;
    s.Button = QStringLiteral("<");
  } else {
    s.Width = s.Remembered;
    s.Button = QStringLiteral(">");
  }
  return s;
}

int NextFontSize(int size) {
  const int next = size + 1;
  // 13 becomes 8, 9 becomes 10, and anything outside 7..12 (such as 5) becomes 8.
  return (next > 13 || next < 8) ? 8 : next;
}
