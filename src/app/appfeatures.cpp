// One line per feature of the main window. The order is the order of their entries in the
// menus they share (the expert menu lists ActionExpert first). What one feature makes and
// another uses is handed over here, by name of the feature that makes it.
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

#include <QToolButton>
#include <memory>

namespace {
template <typename T>
T& Add(TFormVrixVersie& window, std::unique_ptr<T> feature) {
  T& added = *feature;
  window.AddFeature(std::move(feature));
  return added;
}
}  // namespace

void InstallFeatures(TFormVrixVersie& window) {
  TExpertFeature& expert = Add(window, std::make_unique<TExpertFeature>(window));
  Add(window, std::make_unique<TViewFeature>(window, expert));
  TProjectsFeature& projects = Add(window, std::make_unique<TProjectsFeature>(window));
  TRegisterFeature& reg = Add(window, std::make_unique<TRegisterFeature>(window, window.RevisionFiles()));
  // After the register: its filter grid joins the drawing rules' after-open handler.
  TFilterSearchFeature& filters = Add(window, std::make_unique<TFilterSearchFeature>(window, projects));
  Add(window, std::make_unique<TArchiveFolderFeature>(window));
  TImportFeature& import = Add(window, std::make_unique<TImportFeature>(window, reg.Editor()));
  TAuthorsFeature& authors = Add(window, std::make_unique<TAuthorsFeature>(window, filters.AuthorBox()));
  filters.AddBesideAuthorBox(authors.CreateAuthorButton());
  Add(window, std::make_unique<TArchiveLocationsFeature>(window));
  Add(window, std::make_unique<TVersionsFeature>(window, window.Rules(), window.RevisionFiles(),
                                                 import.Actions().List(), reg.Editor()));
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
