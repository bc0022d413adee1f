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
  // Takes the literals of `text` when it has this expression's form: the same tokens (field
  // names, operators, keywords, parentheses) but for the values of its texts and numbers, as
  // the register's filters change from one keystroke to the next. The tree and its binding
  // stay; the literals, their typed values and the equalities are those of `text`, as Parse
  // and Bind would give them. False, and nothing changed, for a text of another form.
  bool Retext(const QString& text);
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
  // still decides. Found by Bind; empty before.
  struct TEquality {
    TField* Field = nullptr;
    QStringList Texts;
    std::vector<size_t> Hashes;  // qHash of each text
    std::vector<int> Literals;   // the literal each text comes from
  };
  const std::vector<TEquality>& RequiredEqualities() const { return FEqualities; }

  struct TNode;  // the parsed tree (defined in the source file)
  // The form of the parsed text, token by token: the kind, and a field name as written (a
  // view into the parsed text, which the expression keeps) or an operator. A text of more
  // than MaxFormTokens tokens keeps no form; it is parsed anew at every change.
  struct TFormToken {
    int Kind = 0;
    int Op = 0;
    QStringView Word;
  };
  static constexpr size_t MaxFormTokens = 4096;
  // A literal operand of the tree, in text order: the comparison and which side.
  struct TLiteral {
    TNode* Node = nullptr;
    bool Right = false;
  };

private:
  std::unique_ptr<TNode> FRoot;
  std::vector<TField*> FBound;
  std::vector<TEquality> FEqualities;
  QString FSource;  // the parsed text (the form's field names point into it)
  std::vector<TFormToken> FForm;
  std::vector<TLiteral> FLiterals;
  std::vector<QString> FScratch;  // Retext's new literals, kept for its capacity
};
