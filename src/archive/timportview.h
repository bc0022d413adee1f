#pragma once
// What the import list's logic (TImportActions) asks of the main window. The window
// implements it with its controls: the import panel (PanelZoekTek, EditSelTnr, BtnSelTnr,
// the preview's file-name field, the hidden memo), the drawing grid, the author and phase
// boxes, the record editor and the find-and-replace dialog. Tests implement it with a
// recording fake. Messages, questions and the status line go through TUserInteraction.
#include "userinteraction.h"

#include <QString>
#include <QStringList>
#include <optional>

class TImportView {
public:
  virtual ~TImportView() = default;

  // Enables or disables ActionImportFile and ActionImportTnr together.
  virtual void EnableImport(bool on) = 0;
  // Enables or disables ActionMatchDrawing ("Zoek Tek").
  virtual void EnableMatch(bool on) = 0;
  // The caption of PanelZoekTek (the match mode's caption, or the result of a match).
  virtual void SetMatchCaption(const QString& text) = 0;
  // The preview's file-name field (the file the preview shows next).
  virtual void SetPreviewFileName(const QString& path) = 0;
  // EditSelTnr's text (a file name without folder).
  virtual void SetSelTnrText(const QString& text) = 0;
  // BtnSelTnr's caption (the remembered drawing-number part of the name).
  virtual void SetSelTnrButton(const QString& caption) = 0;
  // Lines for the hidden diagnostic memo.
  virtual void AddMemoLines(const QStringList& lines) = 0;
  // Unselects every row of the drawing grid's multi-selection.
  virtual void ClearTekSelection() = 0;
  // The texts of the author box (CmbBoxAut) and the phase box (CmbBoxFase).
  virtual QString AuthorBoxText() const = 0;
  virtual QString PhaseBoxText() const = 0;
  // Runs the record editor modally on the drawing table's current row, which is being
  // inserted, with `caption` as window caption and the editable fields of `options`. On OK the
  // editor writes its editable fields into the row and returns true; it does not post. A value
  // the row refuses (a date that is no date) throws, the fields before it written. On Cancel it
  // returns false and leaves the row as it is.
  virtual bool EditNewDrawing(const QString& caption, const QString& options) = 0;
  // The find-and-replace dialog; empty on Cancel.
  virtual std::optional<TFindReplaceTexts> AskFindReplace() = 0;
};
