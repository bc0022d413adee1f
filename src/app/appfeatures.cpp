// One line per feature of the main window. The order is the order of their entries in the
// menus they share (the expert menu lists ActionExpert first).
#include "appfeatures.h"

#include "tarchivefolderfeature.h"
#include "tarchivelocationsfeature.h"
#include "tauthorsfeature.h"
#include "texpertfeature.h"
#include "tfiltersearchfeature.h"
#include "timportfeature.h"
#include "tformvrixversie.h"
#include "tprojectsfeature.h"
#include "tregisterfeature.h"
#include "tversionsfeature.h"
#include "tviewfeature.h"

#include <memory>

void InstallFeatures(TFormVrixVersie& window) {
  window.AddFeature(std::make_unique<TExpertFeature>(window));
  window.AddFeature(std::make_unique<TViewFeature>(window));
  window.AddFeature(std::make_unique<TProjectsFeature>(window));
  window.AddFeature(std::make_unique<TRegisterFeature>(window, window.RevisionFiles()));
  // After the register: its filter grid joins the drawing rules' after-open handler.
  window.AddFeature(std::make_unique<TFilterSearchFeature>(window, *window.Feature<TProjectsFeature>()));
  window.AddFeature(std::make_unique<TArchiveFolderFeature>(window));
  window.AddFeature(std::make_unique<TImportFeature>(window, window.Feature<TRegisterFeature>()->Editor()));
  window.AddFeature(std::make_unique<TAuthorsFeature>(window));
  window.AddFeature(std::make_unique<TArchiveLocationsFeature>(window));
  // After the import list, whose files it imports.
  window.AddFeature(std::make_unique<TVersionsFeature>(window, window.Rules(), window.RevisionFiles(),
                                                       window.Feature<TImportFeature>()->Actions().List(),
                                                       window.Feature<TRegisterFeature>()->Editor()));
}

QList<TCommandTable> FeatureCommandTables() {
  return {
      TExpertFeature::Commands(nullptr),      TViewFeature::Commands(nullptr),
      TProjectsFeature::Commands(nullptr),    TRegisterFeature::Commands(nullptr),
      TFilterSearchFeature::Commands(nullptr), TArchiveFolderFeature::Commands(nullptr),
      TImportFeature::Commands(nullptr),      TAuthorsFeature::Commands(nullptr),
      TVersionsFeature::Commands(nullptr),
  };
}
