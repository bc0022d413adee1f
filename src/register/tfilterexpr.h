#pragma once
// The filter expressions of the register, parsed by our own small parser into a tree that
// is evaluated on buffered rows; no part of a filter text ever becomes SQL.
//
// Grammar (keywords in any case, blanks optional around parentheses, so ")and(" works):
//   expr    := orExpr
//   orExpr  := andExpr { OR andExpr }
//   andExpr := unary { AND unary }
//   unary   := NOT unary | '(' expr ')' | compare
//   compare := operand op operand | operand IS [NOT] NULL
//   op      := = | <> | != | < | > | <= | >=
//   operand := field | [field name] | 'text' | "text" | number
// Inside quotes a doubled quote stands for one. Field names are matched ignoring case.
// Comparing with a NULL field is false (IS NULL tests for it). Text compares as text, case
// sensitive unless the case-insensitive option is given; a date or number field compares
// by value when the literal reads as one of its type, else by its text form.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TField;

class TFilterExpr {
public:
  TFilterExpr();
  ~TFilterExpr();
  TFilterExpr(TFilterExpr&&) noexcept;
  TFilterExpr& operator=(TFilterExpr&&) noexcept;

  // Parses `text`; raises EFilterError "Ongeldige filterexpressie: <reason>" when it does not
  // parse, or when NOTs and parentheses nest deeper than MaxNesting ("te diep genest ...").
  // AND and OR chains may be of any length. An empty or blank text gives an empty expression
  // that every row passes.
  static constexpr int MaxNesting = 256;
  static TFilterExpr Parse(const QString& text);
  bool IsEmpty() const { return !FRoot; }
  // The field names used, as written.
  QStringList FieldNames() const;

  // Resolves field names to the fields of one open data set; raises EFilterError
  // "Onbekend veld in filter: <name>" for a name `findField` does not know.
  void Bind(const std::function<TField*(const QString&)>& findField);
  // Evaluates on a row whose typed values are `row[field.Index()]`. Only after Bind.
  bool Evaluate(const QVariant* row, bool caseInsensitive) const;

  // A condition that every row passing the (case-sensitive) expression meets: the text field
  // `Field` equals one of `Texts`. Made from the terms of the top-level AND chain that are
  // "field = 'text'" or an OR of these on one field, as the register's filters are written;
  // other terms are left out, so the conditions only narrow the rows down, and the expression
  // still decides. Only after Bind.
  struct TEquality {
    TField* Field = nullptr;
    QStringList Texts;
  };
  std::vector<TEquality> RequiredEqualities() const;

  struct TNode;  // the parsed tree (defined in the source file)

private:
  std::unique_ptr<TNode> FRoot;
  std::vector<TField*> FBound;
};
