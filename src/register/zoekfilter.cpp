/*
 * Tests a teknrs row against the search window's three boxes and wraps that test as a data set
 * record filter. The closure from ZoekFilterRecord reads `*filter` as it stands at each call. It
 * keeps the three field objects of the last data set it saw, and looks them up again when the data
 * set differs or a field was not found.
 */
#include "zoekfilter.h"

#include "tfield.h"
#include "variantaccess.h"

namespace {

// The text of a field value, without copying it when it is held as text already.
bool TextOf(const QVariant& value, QString& scratch, const QString*& text) {
  // A value already held as text is pointed to in place. Any other non-null value is converted
  // into `scratch`, which must outlive every use of `text`.
  text = TextIn(value);
  if (text) return true;
  if (IsNullVariant(value)) return false;
  scratch = value.toString();
  text = &scratch;
  return true;
}

bool BeginsWith(const QVariant& value, const QString& box) {
  if (box.isEmpty()) return true;
  QString scratch;
  const QString* text = nullptr;
  return TextOf(value, scratch, text) && text->startsWith(box, Qt::CaseInsensitive);
}

bool Holds(const QVariant& value, const QString& box) {
  if (box.isEmpty()) return true;
  QString scratch;
  const QString* text = nullptr;
  return TextOf(value, scratch, text) && text->contains(box, Qt::CaseInsensitive);
}

}  // namespace

bool ZoekFilterPasses(const TZoekFilter& filter, const QVariant& prnr, const QVariant& tnr, const QVariant& onderw) {
  return BeginsWith(prnr, filter.Prnr) && Holds(tnr, filter.Tnr) && Holds(onderw, filter.Onderw);
}

TDataset::TFilterRecordEvent ZoekFilterRecord(const TZoekFilter* filter) {
  struct TFields {
    const TDataset* DataSet = nullptr;
    TField* Prnr = nullptr;
    TField* Tnr = nullptr;
    TField* Onderw = nullptr;
  };
  return [filter, fields = TFields()](TDataset& ds) mutable {
    if (filter->IsEmpty()) return true;
    // A data set lacking one of the fields repeats the lookup on every row.
    if (fields.DataSet != &ds || !fields.Prnr || !fields.Tnr || !fields.Onderw) {
      fields = {&ds, ds.FindField(QStringLiteral("prnr")), ds.FindField(QStringLiteral("tnr")),
                ds.FindField(QStringLiteral("onderw"))};
    }
    // A field of a closed field list reads as NULL.
    auto value = [](const TField* f, const QString& box) {
      // An empty box passes any value, so its field is not read at all.
      return box.isEmpty() || !f || f->Index() < 0 ? QVariant() : f->Value();
    };
    return ZoekFilterPasses(*filter, value(fields.Prnr, filter->Prnr), value(fields.Tnr, filter->Tnr),
                            value(fields.Onderw, filter->Onderw));
  };
}
