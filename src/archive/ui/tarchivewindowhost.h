#pragma once
// The main window as the archive's features see it: the shared places of TMainWindowHost,
// and the archive's own widgets among them, typed: the found-files pane ("De gevonden
// wijzigingen") and the PDF preview.
#include "tmainwindowhost.h"

class TFoundFilesPane;
class TPreviewPane;

class TArchiveWindowHost : public TMainWindowHost {
public:
  virtual TFoundFilesPane* FoundFilesPane() = 0;
  virtual TPreviewPane* PreviewPane() = 0;
};
