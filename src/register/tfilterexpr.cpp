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
  QString Text;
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
        if (FPos >= FText.size()) Fail(QStringLiteral("tekst zonder afsluitend aanhalingsteken op positie %1").arg(t.Pos + 1));
        const QChar ch = FText.at(FPos++);
        if (ch == c) {
          if (FPos < FText.size() && FText.at(FPos) == c) { value += c; ++FPos; continue; }
          break;
        }
        value += ch;
      }
      t.Kind = TTok::Text;
      t.Text = value;
      return t;
    }
    if (c == u'[') {
      const int end = FText.indexOf(u']', FPos + 1);
      if (end < 0) Fail(QStringLiteral("veldnaam zonder ']' op positie %1").arg(t.Pos + 1));
      t.Kind = TTok::Ident;
      t.Text = FText.mid(FPos + 1, end - FPos - 1).trimmed();
      FPos = end + 1;
      if (t.Text.isEmpty()) Fail(QStringLiteral("lege veldnaam op positie %1").arg(t.Pos + 1));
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
      t.Text = FText.mid(start, FPos - start);
      const QString upper = t.Text.toUpper();
      if (upper == u"AND") t.Kind = TTok::And;
      else if (upper == u"OR") t.Kind = TTok::Or;
      else if (upper == u"NOT") t.Kind = TTok::Not;
      else if (upper == u"IS") t.Kind = TTok::Is;
      else if (upper == u"NULL") t.Kind = TTok::Null;
      else t.Kind = TTok::Ident;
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
  };
  TOperand A, B;
  TOp Op = TOp::Eq;
  bool Negated = false;  // IS NOT NULL
};

namespace {

class TParser {
public:
  using TNode = TFilterExpr::TNode;
  explicit TParser(const QString& text) : FLexer(text) { Advance(); }

  std::unique_ptr<TNode> ParseAll() {
    auto node = ParseOr();
    if (FTok.Kind != TTok::End) Fail(QStringLiteral("onverwacht '%1' op positie %2").arg(Describe(FTok)).arg(FTok.Pos + 1));
    return node;
  }

private:
  void Advance() { FTok = FLexer.Next(); }

  static QString Describe(const TToken& t) {
    switch (t.Kind) {
    case TTok::LParen: return QStringLiteral("(");
    case TTok::RParen: return QStringLiteral(")");
    case TTok::End: return QStringLiteral("einde");
    default: return t.Text;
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
    case TTok::Ident: o.IsField = true; o.Text = FTok.Text; break;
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
    n->Kind = TNode::Compare;
    return n;
  }

  TLexer FLexer;
  TToken FTok;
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
  TParser parser(text);
  expr.FRoot = parser.ParseAll();
  return expr;
}


QStringList TFilterExpr::FieldNames() const {
  QStringList names;
  CollectFields(FRoot.get(), names);
  return names;
}

void TFilterExpr::Bind(const std::function<TField*(const QString&)>& findField) {
  FBound.clear();
  std::function<void(TNode*)> bind = [&](TNode* n) {
    if (!n) return;
    for (TNode::TOperand* o : {&n->A, &n->B}) {
      o->Bound = -1;
      o->Typed = QVariant();
      if (!o->IsField) continue;
      TField* f = findField(o->Text);
      if (!f) throw EFilterError(QStringLiteral("Onbekend veld in filter: %1").arg(o->Text));
      o->Bound = static_cast<int>(FBound.size());
      FBound.push_back(f);
    }
    if (n->Kind == TNode::Compare) {
      if (n->A.IsField && !n->B.IsField) n->B.Typed = TypedLiteral(*FBound[n->A.Bound], n->B.Text);
      if (n->B.IsField && !n->A.IsField) n->A.Typed = TypedLiteral(*FBound[n->B.Bound], n->A.Text);
    }
    for (const auto& item : n->Items) bind(item.get());
    bind(n->Left.get());
  };
  bind(FRoot.get());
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
bool TextEquality(const TFilterExpr::TNode* n, const std::vector<TField*>& bound, TField*& field, QString& text) {
  using TNode = TFilterExpr::TNode;
  if (n->Kind != TNode::Compare || n->Op != TOp::Eq || n->A.IsField == n->B.IsField) return false;
  const TNode::TOperand& fo = n->A.IsField ? n->A : n->B;
  const TNode::TOperand& lo = n->A.IsField ? n->B : n->A;
  if (fo.Bound < 0 || bound[fo.Bound]->DataType() != TFieldType::ftString) return false;
  field = bound[fo.Bound];
  text = lo.Text;
  return true;
}

// An OR of text equalities on one field: that field and all the texts.
bool TextEqualities(const TFilterExpr::TNode* n, const std::vector<TField*>& bound, TField*& field, QStringList& texts) {
  if (n->Kind == TFilterExpr::TNode::Or) {
    TField* common = nullptr;
    for (const auto& item : n->Items) {
      TField* f = nullptr;
      if (!TextEqualities(item.get(), bound, f, texts) || (common && f != common)) return false;
      common = f;
    }
    field = common;
    return common != nullptr;
  }
  QString text;
  if (!TextEquality(n, bound, field, text)) return false;
  texts.append(text);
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
  if (TextEqualities(n, bound, e.Field, e.Texts)) out.push_back(std::move(e));
}

}  // namespace

std::vector<TFilterExpr::TEquality> TFilterExpr::RequiredEqualities() const {
  std::vector<TEquality> out;
  CollectEqualities(FRoot.get(), FBound, out);
  return out;
}

bool TFilterExpr::Evaluate(const QVariant* row, bool caseInsensitive) const {
  return !FRoot || EvalNode(FRoot.get(), row, FBound, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}
