#include "tfilterexpr.h"

#include "tdberrors.h"
#include "tfield.h"
#include "variantaccess.h"

#include <QDate>
#include <QDateTime>

namespace {

enum class TTok { End, LParen, RParen, Op, Ident, Text, Number, And, Or, Not, Is, Null };

struct TToken {
  TTok Kind = TTok::End;
  QString Text;      // an operator, or a literal's value
  QStringView Word;  // a field name or keyword as written (a view into the filter text)
  int Pos = 0;
};

[[noreturn]] void Fail(const QString& reason) {
  throw EFilterError(QStringLiteral("Ongeldige filterexpressie: %1").arg(reason));
}

class TLexer {
public:
  explicit TLexer(const QString& text) : FText(text) {}

  TToken Next() {
    while (FPos < FText.size() && FText.at(FPos).isSpace()) ++FPos;
    TToken t;
    t.Pos = FPos;
    if (FPos >= FText.size()) return t;
    const QChar c = FText.at(FPos);
    if (c == u'(') { ++FPos; t.Kind = TTok::LParen; return t; }
    if (c == u')') { ++FPos; t.Kind = TTok::RParen; return t; }
    if (c == u'=' ) { ++FPos; t.Kind = TTok::Op; t.Text = QStringLiteral("="); return t; }
    if (c == u'<' || c == u'>' || c == u'!') {
      ++FPos;
      t.Kind = TTok::Op;
      t.Text = c;
      if (FPos < FText.size() && (FText.at(FPos) == u'=' || (c == u'<' && FText.at(FPos) == u'>'))) {
        t.Text += FText.at(FPos);
        ++FPos;
      }
      if (t.Text == u"!") Fail(QStringLiteral("onverwacht teken '!' op positie %1").arg(t.Pos + 1));
      if (t.Text == u"!=") t.Text = QStringLiteral("<>");
      return t;
    }
    if (c == u'\'' || c == u'"') {
      // A quoted text; a doubled quote stands for one.
      ++FPos;
      QString value;
      for (;;) {
        // Up to the next quote in one piece; a doubled quote stands for one and goes on.
        const qsizetype end = FText.indexOf(c, FPos);
        if (end < 0) Fail(QStringLiteral("tekst zonder afsluitend aanhalingsteken op positie %1").arg(t.Pos + 1));
        const QStringView piece = QStringView(FText).mid(FPos, end - FPos);
        FPos = static_cast<int>(end) + 1;
        const bool doubled = FPos < FText.size() && FText.at(FPos) == c;
        if (!doubled && value.isEmpty()) {
          if (!piece.isEmpty()) value = piece.toString();
          break;
        }
        value += piece;
        if (!doubled) break;
        value += c;
        ++FPos;
      }
      t.Kind = TTok::Text;
      t.Text = std::move(value);
      return t;
    }
    if (c == u'[') {
      const int end = FText.indexOf(u']', FPos + 1);
      if (end < 0) Fail(QStringLiteral("veldnaam zonder ']' op positie %1").arg(t.Pos + 1));
      t.Kind = TTok::Ident;
      t.Word = QStringView(FText).mid(FPos + 1, end - FPos - 1).trimmed();
      FPos = end + 1;
      if (t.Word.isEmpty()) Fail(QStringLiteral("lege veldnaam op positie %1").arg(t.Pos + 1));
      return t;
    }
    if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && FPos + 1 < FText.size() && FText.at(FPos + 1).isDigit())) {
      const int start = FPos++;
      while (FPos < FText.size() && (FText.at(FPos).isDigit() || FText.at(FPos) == u'.')) ++FPos;
      t.Kind = TTok::Number;
      t.Text = FText.mid(start, FPos - start);
      return t;
    }
    if (c.isLetter() || c == u'_') {
      const int start = FPos++;
      while (FPos < FText.size() && (FText.at(FPos).isLetterOrNumber() || FText.at(FPos) == u'_')) ++FPos;
      // Keywords are told apart on the text itself, without a copy.
      const QStringView word = QStringView(FText).mid(start, FPos - start);
      auto is = [&word](QLatin1StringView keyword) { return word.compare(keyword, Qt::CaseInsensitive) == 0; };
      if (is(QLatin1StringView("AND"))) t.Kind = TTok::And;
      else if (is(QLatin1StringView("OR"))) t.Kind = TTok::Or;
      else if (is(QLatin1StringView("NOT"))) t.Kind = TTok::Not;
      else if (is(QLatin1StringView("IS"))) t.Kind = TTok::Is;
      else if (is(QLatin1StringView("NULL"))) t.Kind = TTok::Null;
      else t.Kind = TTok::Ident;
      t.Word = word;
      return t;
    }
    Fail(QStringLiteral("onverwacht teken '%1' op positie %2").arg(c).arg(FPos + 1));
  }

private:
  const QString& FText;
  int FPos = 0;
};

enum class TOp { Eq, Ne, Lt, Gt, Le, Ge };

TOp OpOf(const QString& text) {
  if (text == u"=") return TOp::Eq;
  if (text == u"<>") return TOp::Ne;
  if (text == u"<") return TOp::Lt;
  if (text == u">") return TOp::Gt;
  if (text == u"<=") return TOp::Le;
  return TOp::Ge;
}

TOp Mirror(TOp op) {
  switch (op) {
  case TOp::Lt: return TOp::Gt;
  case TOp::Gt: return TOp::Lt;
  case TOp::Le: return TOp::Ge;
  case TOp::Ge: return TOp::Le;
  default: return op;
  }
}

bool Holds(TOp op, int cmp) {
  switch (op) {
  case TOp::Eq: return cmp == 0;
  case TOp::Ne: return cmp != 0;
  case TOp::Lt: return cmp < 0;
  case TOp::Gt: return cmp > 0;
  case TOp::Le: return cmp <= 0;
  case TOp::Ge: return cmp >= 0;
  }
  return false;
}

}  // namespace

struct TFilterExpr::TNode {
  enum TKind { And, Or, Not, Compare, IsNull } Kind = Compare;
  // And / Or: the terms of the chain, in order (a chain of any length is one node, so the
  // tree is only as deep as the text's nesting); Not: its operand in Left.
  std::vector<std::unique_ptr<TNode>> Items;
  std::unique_ptr<TNode> Left;
  // Compare / IsNull.
  struct TOperand {
    bool IsField = false;
    QString Text;         // field name or literal text
    bool Quoted = false;  // literal written in quotes
    int Bound = -1;       // index into FBound
    QVariant Typed;       // the literal converted to the compared field's type (after Bind)
    int Literal = -1;     // a literal's place among the text's literals
  };
  TOperand A, B;
  TOp Op = TOp::Eq;
  bool Negated = false;  // IS NOT NULL
};

namespace {

class TParser {
public:
  using TNode = TFilterExpr::TNode;
  TParser(const QString& text, std::vector<TFilterExpr::TFormToken>& form, std::vector<TFilterExpr::TLiteral>& literals)
      : FLexer(text), FForm(form), FLiterals(literals) {
    Advance();
  }

  std::unique_ptr<TNode> ParseAll() {
    auto node = ParseOr();
    if (FTok.Kind != TTok::End) Fail(QStringLiteral("onverwacht '%1' op positie %2").arg(Describe(FTok)).arg(FTok.Pos + 1));
    return node;
  }

private:
  // The next token; the form of the text is kept on the way (kinds, field names, operators),
  // up to MaxFormTokens tokens.
  void Advance() {
    FTok = FLexer.Next();
    if (FFormDropped) return;
    if (FForm.size() >= TFilterExpr::MaxFormTokens) {
      FFormDropped = true;
      std::vector<TFilterExpr::TFormToken>().swap(FForm);
      return;
    }
    TFilterExpr::TFormToken f;
    f.Kind = static_cast<int>(FTok.Kind);
    if (FTok.Kind == TTok::Ident) f.Word = FTok.Word;
    else if (FTok.Kind == TTok::Op) f.Op = static_cast<int>(OpOf(FTok.Text));
    FForm.push_back(f);
  }

  void NoteLiteral(TNode* n, bool right) {
    TNode::TOperand& o = right ? n->B : n->A;
    if (o.IsField) return;
    o.Literal = static_cast<int>(FLiterals.size());
    FLiterals.push_back({n, right});
  }

  static QString Describe(const TToken& t) {
    switch (t.Kind) {
    case TTok::LParen: return QStringLiteral("(");
    case TTok::RParen: return QStringLiteral(")");
    case TTok::End: return QStringLiteral("einde");
    default: return t.Word.isNull() ? t.Text : t.Word.toString();
    }
  }

  // "a OR b OR c" (kind Or, terms by ParseAnd) and "a AND b AND c" (kind And, terms by
  // ParseUnary) as one node with all the terms; a single term stands for itself.
  std::unique_ptr<TNode> ParseChain(TNode::TKind kind, TTok separator, std::unique_ptr<TNode> (TParser::*term)()) {
    auto first = (this->*term)();
    if (FTok.Kind != separator) return first;
    auto n = std::make_unique<TNode>();
    n->Kind = kind;
    n->Items.push_back(std::move(first));
    while (FTok.Kind == separator) {
      Advance();
      n->Items.push_back((this->*term)());
    }
    return n;
  }
  std::unique_ptr<TNode> ParseOr() { return ParseChain(TNode::Or, TTok::Or, &TParser::ParseAnd); }
  std::unique_ptr<TNode> ParseAnd() { return ParseChain(TNode::And, TTok::And, &TParser::ParseUnary); }

  // Each NOT and each "(" goes one level deeper; past MaxNesting the text is refused before
  // the parser (and every walk over the tree) runs out of stack.
  void Enter() {
    if (++FDepth > TFilterExpr::MaxNesting)
      Fail(QStringLiteral("te diep genest (meer dan %1 niveaus) op positie %2").arg(TFilterExpr::MaxNesting).arg(FTok.Pos + 1));
  }

  std::unique_ptr<TNode> ParseUnary() {
    if (FTok.Kind == TTok::Not) {
      Enter();
      Advance();
      auto n = std::make_unique<TNode>();
      n->Kind = TNode::Not;
      n->Left = ParseUnary();
      --FDepth;
      return n;
    }
    if (FTok.Kind == TTok::LParen) {
      Enter();
      Advance();
      auto inner = ParseOr();
      if (FTok.Kind != TTok::RParen) Fail(QStringLiteral("')' verwacht op positie %1").arg(FTok.Pos + 1));
      Advance();
      --FDepth;
      return inner;
    }
    return ParseCompare();
  }

  TNode::TOperand ParseOperand() {
    TNode::TOperand o;
    switch (FTok.Kind) {
    case TTok::Ident: o.IsField = true; o.Text = FTok.Word.toString(); break;
    case TTok::Text: o.Text = FTok.Text; o.Quoted = true; break;
    case TTok::Number: o.Text = FTok.Text; break;
    default: Fail(QStringLiteral("veldnaam of waarde verwacht op positie %1, gevonden '%2'").arg(FTok.Pos + 1).arg(Describe(FTok)));
    }
    Advance();
    return o;
  }

  std::unique_ptr<TNode> ParseCompare() {
    auto n = std::make_unique<TNode>();
    n->A = ParseOperand();
    NoteLiteral(n.get(), false);
    if (FTok.Kind == TTok::Is) {
      Advance();
      if (FTok.Kind == TTok::Not) { n->Negated = true; Advance(); }
      if (FTok.Kind != TTok::Null) Fail(QStringLiteral("NULL verwacht op positie %1").arg(FTok.Pos + 1));
      Advance();
      n->Kind = TNode::IsNull;
      return n;
    }
    if (FTok.Kind != TTok::Op) Fail(QStringLiteral("vergelijking verwacht op positie %1").arg(FTok.Pos + 1));
    n->Op = OpOf(FTok.Text);
    Advance();
    n->B = ParseOperand();
    NoteLiteral(n.get(), true);
    n->Kind = TNode::Compare;
    return n;
  }

  TLexer FLexer;
  TToken FTok;
  std::vector<TFilterExpr::TFormToken>& FForm;
  bool FFormDropped = false;
  std::vector<TFilterExpr::TLiteral>& FLiterals;
  int FDepth = 0;
};

void CollectFields(const TFilterExpr::TNode* n, QStringList& names) {
  if (!n) return;
  if (n->A.IsField && !names.contains(n->A.Text, Qt::CaseInsensitive)) names.append(n->A.Text);
  if (n->B.IsField && !names.contains(n->B.Text, Qt::CaseInsensitive)) names.append(n->B.Text);
  for (const auto& item : n->Items) CollectFields(item.get(), names);
  CollectFields(n->Left.get(), names);
}

// The literal as a value of the field's type; a null QVariant when it is not one, so the
// comparison falls back to text.
QVariant TypedLiteral(const TField& field, const QString& text) {
  switch (field.DataType()) {
  case TFieldType::ftString: return text;
  case TFieldType::ftBlob: return QVariant();
  default:
    try {
      return field.Convert(text);
    } catch (const EVrixError&) {
      return QVariant();
    }
  }
}

}  // namespace

TFilterExpr::TFilterExpr() = default;
TFilterExpr::~TFilterExpr() = default;
TFilterExpr::TFilterExpr(TFilterExpr&&) noexcept = default;
TFilterExpr& TFilterExpr::operator=(TFilterExpr&&) noexcept = default;

TFilterExpr TFilterExpr::Parse(const QString& text) {
  TFilterExpr expr;
  if (text.trimmed().isEmpty()) return expr;
  // Parsed from the expression's own copy of the text (shared, not copied), so the form's
  // field names can point into it.
  expr.FSource = text;
  TParser parser(expr.FSource, expr.FForm, expr.FLiterals);
  expr.FRoot = parser.ParseAll();
  return expr;
}

bool TFilterExpr::Retext(const QString& text) {
  if (!FRoot || FForm.empty()) return false;
  // The text must give the same tokens but for the literals' values; these are collected
  // first, so a text of another form leaves the expression as it was.
  FScratch.clear();
  try {
    TLexer lexer(text);
    for (const TFormToken& f : FForm) {
      TToken t = lexer.Next();
      if (static_cast<int>(t.Kind) != f.Kind) return false;
      switch (t.Kind) {
      case TTok::Ident:
        if (t.Word != f.Word) return false;
        break;
      case TTok::Op:
        if (static_cast<int>(OpOf(t.Text)) != f.Op) return false;
        break;
      case TTok::Text:
      case TTok::Number: FScratch.push_back(std::move(t.Text)); break;
      default: break;
      }
    }
  } catch (const EFilterError&) {
    return false;  // parsed in full, the text gives its own error
  }
  if (FScratch.size() != FLiterals.size()) return false;
  for (size_t i = 0; i < FLiterals.size(); ++i) {
    TNode& n = *FLiterals[i].Node;
    TNode::TOperand& literal = FLiterals[i].Right ? n.B : n.A;
    const TNode::TOperand& other = FLiterals[i].Right ? n.A : n.B;
    literal.Text = std::move(FScratch[i]);
    // As Bind converts it: to the type of the field it is compared with.
    if (n.Kind == TNode::Compare && other.IsField && other.Bound >= 0)
      literal.Typed = TypedLiteral(*FBound[other.Bound], literal.Text);
  }
  for (TEquality& e : FEqualities)
    for (size_t k = 0; k < e.Literals.size(); ++k) {
      const TLiteral& l = FLiterals[e.Literals[k]];
      const QString& value = l.Right ? l.Node->B.Text : l.Node->A.Text;
      e.Texts[k] = value;
      e.Hashes[k] = qHash(value);
    }
  return true;
}


QStringList TFilterExpr::FieldNames() const {
  QStringList names;
  CollectFields(FRoot.get(), names);
  return names;
}

namespace {

void BindNode(TFilterExpr::TNode* n, const std::function<TField*(const QString&)>& findField,
              std::vector<TField*>& bound) {
  using TNode = TFilterExpr::TNode;
  if (!n) return;
  for (TNode::TOperand* o : {&n->A, &n->B}) {
    o->Bound = -1;
    o->Typed = QVariant();
    if (!o->IsField) continue;
    TField* f = findField(o->Text);
    if (!f) throw EFilterError(QStringLiteral("Onbekend veld in filter: %1").arg(o->Text));
    o->Bound = static_cast<int>(bound.size());
    bound.push_back(f);
  }
  if (n->Kind == TNode::Compare) {
    if (n->A.IsField && !n->B.IsField) n->B.Typed = TypedLiteral(*bound[n->A.Bound], n->B.Text);
    if (n->B.IsField && !n->A.IsField) n->A.Typed = TypedLiteral(*bound[n->B.Bound], n->A.Text);
  }
  for (const auto& item : n->Items) BindNode(item.get(), findField, bound);
  BindNode(n->Left.get(), findField, bound);
}

void CollectEqualities(const TFilterExpr::TNode* n, const std::vector<TField*>& bound,
                       std::vector<TFilterExpr::TEquality>& out);

}  // namespace

void TFilterExpr::Bind(const std::function<TField*(const QString&)>& findField) {
  FBound.clear();
  FEqualities.clear();
  BindNode(FRoot.get(), findField, FBound);
  // The equalities every passing row meets are found once here, with their texts' hashes,
  // rather than at every use of the expression.
  CollectEqualities(FRoot.get(), FBound, FEqualities);
  for (TEquality& e : FEqualities) {
    e.Hashes.reserve(e.Texts.size());
    for (const QString& t : e.Texts) e.Hashes.push_back(qHash(t));
  }
}

namespace {

bool EvalNode(const TFilterExpr::TNode* n, const QVariant* row, const std::vector<TField*>& bound,
              Qt::CaseSensitivity cs) {
  using TNode = TFilterExpr::TNode;
  switch (n->Kind) {
  case TNode::And:
    for (const auto& item : n->Items)
      if (!EvalNode(item.get(), row, bound, cs)) return false;
    return true;
  case TNode::Or:
    for (const auto& item : n->Items)
      if (EvalNode(item.get(), row, bound, cs)) return true;
    return false;
  case TNode::Not: return !EvalNode(n->Left.get(), row, bound, cs);
  case TNode::IsNull: {
    const bool isNull = n->A.IsField ? IsNullValue(row[bound[n->A.Bound]->Index()]) : false;
    return n->Negated ? !isNull : isNull;
  }
  case TNode::Compare: break;
  }
  const TNode::TOperand& a = n->A;
  const TNode::TOperand& b = n->B;
  if (a.IsField && b.IsField) {
    const TField& fa = *bound[a.Bound];
    const TField& fb = *bound[b.Bound];
    const QVariant& va = row[fa.Index()];
    const QVariant& vb = row[fb.Index()];
    if (IsNullValue(va) || IsNullValue(vb)) return false;
    if (fa.DataType() == fb.DataType()) return Holds(n->Op, CompareFieldValues(fa.DataType(), va, vb, cs));
    return Holds(n->Op, fa.FormatValue(va).compare(fb.FormatValue(vb), cs));
  }
  if (!a.IsField && !b.IsField) return Holds(n->Op, a.Text.compare(b.Text, cs));
  // Field against literal, written either way round.
  const bool fieldLeft = a.IsField;
  const TNode::TOperand& fo = fieldLeft ? a : b;
  const TNode::TOperand& lo = fieldLeft ? b : a;
  const TOp op = fieldLeft ? n->Op : Mirror(n->Op);
  const TField& f = *bound[fo.Bound];
  const QVariant& v = row[f.Index()];
  if (f.DataType() == TFieldType::ftString) {
    // The common case, a text field against a text, decided without leaving this function
    // for most rows: equality first compares the lengths.
    if (const QString* text = TextIn(v)) {
      if (cs == Qt::CaseSensitive && (op == TOp::Eq || op == TOp::Ne)) {
        // Lengths, then the first character, before the full comparison: most rows differ there.
        const bool equal = text->size() == lo.Text.size() &&
                           (text->isEmpty() || text->front() == lo.Text.front()) && *text == lo.Text;
        return equal == (op == TOp::Eq);
      }
      return Holds(op, text->compare(lo.Text, cs));
    }
    if (IsNullValue(v)) return false;
    return Holds(op, v.toString().compare(lo.Text, cs));
  }
  if (IsNullValue(v)) return false;
  if (!IsNullValue(lo.Typed)) return Holds(op, CompareFieldValues(f.DataType(), v, lo.Typed, cs));
  return Holds(op, f.FormatValue(v).compare(lo.Text, cs));
}

}  // namespace

namespace {

// The text field and the literal of "field = 'text'" (either way round); false otherwise.
bool TextEquality(const TFilterExpr::TNode* n, const std::vector<TField*>& bound, TField*& field, QString& text,
                  int& literal) {
  using TNode = TFilterExpr::TNode;
  if (n->Kind != TNode::Compare || n->Op != TOp::Eq || n->A.IsField == n->B.IsField) return false;
  const TNode::TOperand& fo = n->A.IsField ? n->A : n->B;
  const TNode::TOperand& lo = n->A.IsField ? n->B : n->A;
  if (fo.Bound < 0 || bound[fo.Bound]->DataType() != TFieldType::ftString) return false;
  field = bound[fo.Bound];
  text = lo.Text;
  literal = lo.Literal;
  return true;
}

// An OR of text equalities on one field: that field and all the texts.
bool TextEqualities(const TFilterExpr::TNode* n, const std::vector<TField*>& bound, TField*& field, QStringList& texts,
                    std::vector<int>& literals) {
  if (n->Kind == TFilterExpr::TNode::Or) {
    TField* common = nullptr;
    for (const auto& item : n->Items) {
      TField* f = nullptr;
      if (!TextEqualities(item.get(), bound, f, texts, literals) || (common && f != common)) return false;
      common = f;
    }
    field = common;
    return common != nullptr;
  }
  QString text;
  int literal = -1;
  if (!TextEquality(n, bound, field, text, literal)) return false;
  texts.append(text);
  literals.push_back(literal);
  return true;
}

void CollectEqualities(const TFilterExpr::TNode* n, const std::vector<TField*>& bound,
                       std::vector<TFilterExpr::TEquality>& out) {
  if (!n) return;
  if (n->Kind == TFilterExpr::TNode::And) {
    for (const auto& item : n->Items) CollectEqualities(item.get(), bound, out);
    return;
  }
  TFilterExpr::TEquality e;
  if (TextEqualities(n, bound, e.Field, e.Texts, e.Literals)) out.push_back(std::move(e));
}

}  // namespace


bool TFilterExpr::Evaluate(const QVariant* row, bool caseInsensitive) const {
  return !FRoot || EvalNode(FRoot.get(), row, FBound, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}
