// The painter of the picture generator: runs the drawing commands of a picture
// or template, each command one routine found by its name.
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "picgen.h"

// Corner i lies at (-90 + 60·i) degrees, and with Qt's downward y axis -90 is straight up. For
// radius 10 around (0,0), the first corner is (0,-10) and the second, at -30 degrees, is
// (8.66,-5). Corners i and i+3 are always opposite each other, which DrawRiasec relies on for its
// diagonals.
QPolygonF Hexagon(QPointF c, double radius) {
  QPolygonF poly;
  for (int i = 0; i < 6; ++i) {
    const double a = (-90 + 60 * i) * std::numbers::pi / 180;
    poly << QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
  }
  return poly;
}

namespace {

// Words 1 to 4 of the command, read as x, y, width and height in the painter's current
// coordinates.
QRectF Box(const TLine& line) {
  return QRectF(ToInt(line, 1), ToInt(line, 2), ToInt(line, 3), ToInt(line, 4));
}

QPainterPath Rounded(const QRectF& r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// The word has the form "family:pixels[:style]". For example, "sans:18:bold" gives DejaVu Sans at
// 18 pixels, bold. The four short aliases are mapped to installed families, and any other family
// is used as written. The style is tested with contains, so "bolditalic" sets both.
QFont Font(const TLine& line, std::size_t k) {
  const QString word = QString::fromStdString(Word(line, k));
  const QStringList parts = word.split(':');
  if (parts.size() < 2) Fail(line.Where, "font needs family:pixels");
  QString family = parts[0];
  if (family == "sans") family = "DejaVu Sans";
  if (family == "condensed") family = "DejaVu Sans Condensed";
  if (family == "serif") family = "DejaVu Serif";
  if (family == "liberation") family = "Liberation Sans";
  QFont f(family);
  bool ok = false;
  const int px = parts[1].toInt(&ok);
  // The size must be a whole number above zero; "sans:0" and "sans:big" both end the tool.
  if (!ok || px <= 0) Fail(line.Where, "bad font size in " + word.toStdString());
  f.setPixelSize(px);
  const QString style = parts.size() > 2 ? parts[2] : QString();
  f.setBold(style.contains("bold"));
  f.setItalic(style.contains("italic"));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// Czech typesetting: a one-letter preposition or conjunction never ends a
// line; it is bound to the next word with a no-break space.
QString KeepPrepositions(QString text) {
  static const QRegularExpression single(QStringLiteral("(^|\\s)([vszkouaiVSZKOUAI]) "));
  return text.replace(single, QStringLiteral("\\1\\2\u00A0"));
}

// The horizontal part comes from the word's prefix and the vertical part from its suffix. Left and
// top are the defaults. For example, "center-middle" gives HCenter|VCenter, and plain "right"
// gives Right|Top.
Qt::Alignment Alignment(const TLine& line, std::size_t k) {
  const std::string& a = Word(line, k);
  Qt::Alignment r = Qt::AlignLeft;
  if (a.starts_with("center")) r = Qt::AlignHCenter;
  if (a.starts_with("right")) r = Qt::AlignRight;
  if (a.starts_with("justify")) r = Qt::AlignJustify;
  if (a.ends_with("-middle"))
    r |= Qt::AlignVCenter;
  else if (a.ends_with("-bottom"))
    r |= Qt::AlignBottom;
  else
    r |= Qt::AlignTop;
  return r;
}

// Runs one picture's command list against a single painter. It holds no state of its own besides
// the descriptions, the painter and the picture's size.
class TPainterRun {
 public:
  // Only references are stored, so the descriptions and the painter must outlive the run.
  TPainterRun(const TDescriptions& d, QPainter& p, int width, int height) : D(d), P(p), Width(width), Height(height) {}

  // Depth counts the "use" levels. A chain of more than eight templates ends the tool, which also
  // stops a template that uses itself. The error names the first command's place, or "?" when the
  // list is empty.
  void Run(const std::vector<TLine>& commands, int depth = 0) {
    if (depth > 8) Fail(commands.empty() ? "?" : commands.front().Where, "templates nested too deeply");
    for (const auto& line : commands) Command(line, depth);
  }

 private:
  // The palette for Colour and Named, and the templates for "use".
  const TDescriptions& D;
  QPainter& P;
  // The area that "fill" covers.
  int Width, Height;

  using TCommand = void (TPainterRun::*)(const TLine&);

  // Every drawing command but "use" (which needs the nesting depth), by name.
  static const std::map<std::string, TCommand>& Commands() {
    // Member pointers are built once on first call. "card" and "hexagon" share a routine with
    // "round" and "circle", which look at Words[0] to tell them apart.
    static const std::map<std::string, TCommand> commands = {
        {"fill", &TPainterRun::Fill},         {"rect", &TPainterRun::Rect},
        {"gradient", &TPainterRun::Gradient}, {"glow", &TPainterRun::Glow},
        {"round", &TPainterRun::Round},       {"card", &TPainterRun::Round},
        {"line", &TPainterRun::Line},         {"circle", &TPainterRun::Circle},
        {"hexagon", &TPainterRun::Circle},    {"text", &TPainterRun::Text},
        {"rtext", &TPainterRun::TurnedText},  {"icon", &TPainterRun::Icon},
        {"button", &TPainterRun::DrawButton}, {"answerbox", &TPainterRun::DrawAnswerBox},
        {"riasec", &TPainterRun::Riasec},
    };
    return commands;
  }

  // Each command runs between save and restore, so pens, brushes, render hints and transforms set
  // by one command never reach the next. A template's offset is also undone once its commands are
  // done. Words[0] must exist.
  void Command(const TLine& line, int depth) {
    const std::string& cmd = line.Words[0];
    P.save();
    if (cmd == "use") {
      auto it = D.Templates.find(Word(line, 1));
      if (it == D.Templates.end()) Fail(line.Where, "unknown template " + Word(line, 1));
      // The offset is applied only when the line has at least four words ("use name x y"). Without
      // both numbers, the template draws at the current origin.
      if (line.Words.size() > 3) P.translate(ToInt(line, 2), ToInt(line, 3));
      Run(it->second, depth + 1);
    } else if (auto it = Commands().find(cmd); it != Commands().end()) {
      (this->*it->second)(line);
    } else {
      Fail(line.Where, "unknown command " + cmd);
    }
    P.restore();
  }

  // A palette name wins. Otherwise any text QColor::fromString accepts, such as "#rrggbb" or an
  // SVG colour name, is used. Anything else ends the tool with the line's place.
  QColor Colour(const TLine& line, std::size_t k) const {
    const std::string& w = Word(line, k);
    if (auto it = D.Colours.find(w); it != D.Colours.end()) return it->second;
    const QColor c = QColor::fromString(QString::fromStdString(w));
    if (!c.isValid()) Fail(line.Where, "unknown colour " + w);
    return c;
  }

  // This is for the fixed palette names that the built-in widgets need. It throws rather than
  // calling Fail because there is no description line to name.
  QColor Named(const char* name) const {
    if (auto it = D.Colours.find(name); it != D.Colours.end()) return it->second;
    throw std::runtime_error(std::string("the palette lacks the colour ") + name);
  }

  // Layers are drawn from the widest (i = spread) to the narrowest, each shifted 2 pixels down.
  // Every layer gets alpha/spread, so the overlaps add up and darken toward the shape. For "card"
  // (spread 6, alpha 90), each layer has alpha 15, layer i grows by i pixels on each side, and its
  // corner radius grows by i.
  void SoftShadow(const QRectF& r, double radius, int spread, int alpha) {
    P.setPen(Qt::NoPen);
    for (int i = spread; i >= 1; --i) {
      P.setBrush(QColor(0, 0, 0, alpha / spread));
      P.drawPath(Rounded(r.adjusted(-i, -i + 2, i, i + 2), radius + i));
    }
  }

  // The rectangle is in current coordinates, so inside a template used with an offset it is
  // shifted by that offset.
  void Fill(const TLine& line) { P.fillRect(0, 0, Width, Height, Colour(line, 1)); }

  // "rect x y w h colour".
  void Rect(const TLine& line) {
    P.fillRect(ToInt(line, 1), ToInt(line, 2), ToInt(line, 3), ToInt(line, 4), Colour(line, 5));
  }

  // "gradient x y w h from to [horizontal]". It runs top to bottom unless word 7 is exactly
  // "horizontal".
  void Gradient(const TLine& line) {
    const QRectF r = Box(line);
    const bool horizontal = line.Words.size() > 7 && line.Words[7] == "horizontal";
    QLinearGradient g(r.topLeft(), horizontal ? r.topRight() : r.bottomLeft());
    g.setColorAt(0, Colour(line, 5));
    g.setColorAt(1, Colour(line, 6));
    P.fillRect(r, g);
  }

  // "glow cx cy radius colour". The colour fades from opaque at the centre to fully transparent at
  // the radius, and only the bounding square is filled. For example, "glow 100 50 40 c" fills
  // 60,10 80x80, and the corners beyond the circle take the transparent end stop.
  void Glow(const TLine& line) {
    const QPointF c(ToInt(line, 1), ToInt(line, 2));
    const double radius = ToInt(line, 3);
    QColor inner = Colour(line, 4);
    QColor outer = inner;
    outer.setAlpha(0);
    QRadialGradient g(c, radius);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    P.fillRect(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), g);
  }

  // "round", and "card": the same with a soft shadow.
  void Round(const TLine& line) {
    const QRectF r = Box(line);
    const double radius = ToInt(line, 5);
    P.setRenderHint(QPainter::Antialiasing);
    if (line.Words[0] == "card") SoftShadow(r, radius, 6, 90);
    P.setBrush(Colour(line, 6));
    if (line.Words.size() > 7) {
      const double w = line.Words.size() > 8 ? ToInt(line, 8) : 1;
      P.setPen(QPen(Colour(line, 7), w));
      P.drawPath(Rounded(r.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius));
    } else {
      P.setPen(Qt::NoPen);
      P.drawPath(Rounded(r, radius));
    }
  }

  // "line x1 y1 x2 y2 width colour [style]". Any eighth word other than "dotted" gives a dashed
  // line.
  void Line(const TLine& line) {
    P.setRenderHint(QPainter::Antialiasing);
    QPen pen(Colour(line, 6), ToInt(line, 5));
    pen.setCapStyle(Qt::RoundCap);
    if (line.Words.size() > 7) pen.setStyle(line.Words[7] == "dotted" ? Qt::DotLine : Qt::DashLine);
    P.setPen(pen);
    P.drawLine(QPointF(ToInt(line, 1), ToInt(line, 2)), QPointF(ToInt(line, 3), ToInt(line, 4)));
  }

  // "circle", and "hexagon" of the same radius; filled, or a ring.
  void Circle(const TLine& line) {
    P.setRenderHint(QPainter::Antialiasing);
    const QPointF c(ToInt(line, 1), ToInt(line, 2));
    const double radius = ToInt(line, 3);
    const QColor colour = Colour(line, 4);
    if (line.Words.size() > 5 && line.Words[5] == "ring") {
      P.setPen(QPen(colour, ToInt(line, 6)));
      P.setBrush(Qt::NoBrush);
    } else {
      P.setPen(Qt::NoPen);
      P.setBrush(colour);
    }
    if (line.Words[0] == "circle")
      P.drawEllipse(c, radius, radius);
    else
      P.drawPolygon(Hexagon(c, radius));
  }

  // "text x y w h align font colour string". The string wraps inside the box, and one-letter words
  // are bound to the next word first.
  void Text(const TLine& line) {
    const QRectF r = Box(line);
    P.setFont(Font(line, 6));
    P.setPen(Colour(line, 7));
    P.setRenderHint(QPainter::TextAntialiasing);
    P.drawText(r, Alignment(line, 5) | Qt::TextWordWrap, KeepPrepositions(QString::fromStdString(Word(line, 8))));
  }

  // "rtext x y angle font colour string". The origin moves to (x,y) and turns the given degrees
  // clockwise, and the text's baseline starts there. There is no wrapping and no binding of
  // one-letter words.
  void TurnedText(const TLine& line) {
    P.setRenderHint(QPainter::Antialiasing);
    P.setRenderHint(QPainter::TextAntialiasing);
    P.translate(ToInt(line, 1), ToInt(line, 2));
    P.rotate(ToInt(line, 3));
    P.setFont(Font(line, 4));
    P.setPen(Colour(line, 5));
    P.drawText(QPointF(0, 0), QString::fromStdString(Word(line, 6)));
  }

  // "icon kind cx cy size colour", drawn with no shadow.
  void Icon(const TLine& line) {
    DrawIcon(line, Word(line, 1), QPointF(ToInt(line, 2), ToInt(line, 3)), ToInt(line, 4), Colour(line, 5));
  }

  // "riasec cx cy radius".
  void Riasec(const TLine& line) { DrawRiasec(QPointF(ToInt(line, 1), ToInt(line, 2)), ToInt(line, 3)); }

  // This draws the hexagon's outline and its three diagonals, then a shaded dot with a letter at
  // each corner, R I A S E C clockwise from the top. Line widths follow the radius but never drop
  // below 1. For radius 120, the outline is 3 wide and the dot rims are 2. The dot radius is
  // 0.24·radius, so radius 100 gives dots of 24 and a 27-pixel font (27.6 truncated).
  void DrawRiasec(QPointF c, double radius) {
    P.setRenderHint(QPainter::Antialiasing);
    const QPolygonF hex = Hexagon(c, radius);
    P.setPen(QPen(Named("riasec_line"), std::max(1.0, radius / 40)));
    P.setBrush(Qt::NoBrush);
    P.drawPolygon(hex);
    for (int i = 0; i < 3; ++i) P.drawLine(hex[i], hex[i + 3]);
    const char* letters = "RIASEC";
    const double dot = radius * 0.24;
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setPixelSize(static_cast<int>(dot * 1.15));
    P.setFont(f);
    for (int i = 0; i < 6; ++i) {
      // The gradient's centre sits up and to the left of the dot's centre by dot/3, which gives
      // each dot its highlight.
      QRadialGradient g(hex[i] - QPointF(dot / 3, dot / 3), dot * 1.4);
      g.setColorAt(0, Named("riasec_dot_light"));
      g.setColorAt(1, Named("riasec_dot"));
      P.setPen(QPen(Named("riasec_line"), std::max(1.0, radius / 60)));
      P.setBrush(g);
      P.drawEllipse(hex[i], dot, dot);
      P.setPen(Named("riasec_letter"));
      P.drawText(QRectF(hex[i].x() - dot, hex[i].y() - dot, 2 * dot, 2 * dot), Qt::AlignCenter,
                 QString(QChar(letters[i])));
    }
  }

  // "answerbox x y w h state". The word "click" picks the chosen colours, and any other word picks
  // the plain ones. The half-pixel inset puts the 1-pixel border on pixel centres.
  void DrawAnswerBox(const TLine& line) {
    const QRectF r = Box(line);
    const bool chosen = Word(line, 5) == "click";
    P.setRenderHint(QPainter::Antialiasing);
    const QRectF box = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, Named(chosen ? "box_click_top" : "box_top"));
    g.setColorAt(1, Named(chosen ? "box_click_bottom" : "box_bottom"));
    P.setBrush(g);
    P.setPen(QPen(Named(chosen ? "box_click_border" : "box_border"), 1));
    P.drawPath(Rounded(box, 3.5));
  }

  // "button x y w h normal|over label [icon [place [pixels]]]". The corner radius is 20% of the
  // shorter side, so 120x40 gives 8.
  void DrawButton(const TLine& line) {
    const QRectF r = Box(line);
    const std::string look = Word(line, 5);
    if (look != "normal" && look != "over") Fail(line.Where, "a button's look is normal or over");
    const bool over = look == "over";
    const double radius = std::min(r.width(), r.height()) * 0.2;
    P.setRenderHint(QPainter::Antialiasing);
    P.setRenderHint(QPainter::TextAntialiasing);
    ButtonFace(r, radius, over);
    ButtonLabel(line, r, over);
  }

  // The button's body: a halo when lifted, else a shadow; the gradient face and its gloss.
  void ButtonFace(const QRectF& r, double radius, bool over) {
    if (over) {
      // A warm halo around the lifted button.
      P.setPen(Qt::NoPen);
      // Ring i grows by i pixels and gets alpha·(6-i)/10 in integer steps. With alpha 255, rings 5
      // down to 1 get 25, 51, 76, 102 and 127. The inner rings stack over the outer ones.
      for (int i = 5; i >= 1; --i) {
        QColor halo = Named("over_glow");
        halo.setAlpha(halo.alpha() * (6 - i) / 10);
        P.setBrush(halo);
        P.drawPath(Rounded(r.adjusted(-i, -i, i, i), radius + i));
      }
    } else {
      SoftShadow(r, radius, 4, 110);
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Named(over ? "over_top" : "button_top"));
    // The middle stop sits a little below half height.
    g.setColorAt(0.55, Named(over ? "over_middle" : "button_middle"));
    g.setColorAt(1, Named(over ? "over_bottom" : "button_bottom"));
    P.setBrush(g);
    P.setPen(QPen(Named(over ? "over_border" : "button_border"), 1.5));
    // The 0.75 inset keeps the 1.5-wide border inside r.
    P.drawPath(Rounded(r.adjusted(0.75, 0.75, -0.75, -0.75), radius));
    // Gloss on the upper half.
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, over ? 110 : 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    P.setPen(Qt::NoPen);
    P.setBrush(gloss);
    // The gloss is inset 3 pixels at the sides and 2 at the top, and covers half the height. Its
    // radius is 2 smaller so it follows the face's corners.
    P.drawPath(Rounded(QRectF(r.left() + 3, r.top() + 2, r.width() - 6, r.height() / 2), radius - 2));
  }

  // The button's label with its icon (left, right or above it, or the icon alone).
  void ButtonLabel(const TLine& line, const QRectF& r, bool over) {
    // A label may hold several lines separated by '\n'. The text block is as wide as the widest
    // line and as tall as one line height times the line count.
    const QString label = QString::fromStdString(Word(line, 6));
    const std::string icon = line.Words.size() > 7 ? line.Words[7] : "";
    const std::string iconPlace = line.Words.size() > 8 ? line.Words[8] : "left";
    const QColor ink = Named(over ? "over_text" : "button_text");
    const QColor inkShadow = Named(over ? "over_text_shadow" : "button_text_shadow");
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Word 9 sets the size in pixels. Otherwise the size is 30% of the height, clamped to 12..20:
    // a height of 40 gives 12, and a height of 80 gives 20 instead of 24.
    const int fontPx =
        line.Words.size() > 9 ? ToInt(line, 9) : static_cast<int>(std::clamp(r.height() * 0.3, 12.0, 20.0));
    f.setPixelSize(fontPx);
    P.setFont(f);
    const QFontMetricsF fm(f);
    double textWidth = 0;
    for (const QString& part : label.split('\n')) textWidth = std::max(textWidth, fm.horizontalAdvance(part));
    const double textHeight = fm.height() * (label.count('\n') + 1);

    QRectF textBox = r;
    // With no icon, or the icon "none", the label is centred in the whole button.
    if (!icon.empty() && icon != "none") {
      if (label.isEmpty()) {
        DrawIcon(line, icon, r.center(), std::min(r.width(), r.height()) * 0.6, ink, inkShadow);
      } else if (iconPlace == "top") {
        // The icon is held to 45% of the width and 62% of the height left after the text. The
        // icon, the gap and the text are then centred as one block. For a 100x100 button with text
        // 20 high, the size is min(45, 49.6) = 45, the gap is 8.1, and the block starts 13.45
        // below the top.
        const double size = std::min(r.width() * 0.45, (r.height() - textHeight) * 0.62);
        const double gap = size * 0.18;
        const double top = r.top() + (r.height() - size - gap - textHeight) / 2;
        DrawIcon(line, icon, QPointF(r.center().x(), top + size / 2), size, ink, inkShadow);
        textBox = QRectF(r.left(), top + size + gap, r.width(), textHeight);
      } else {
        // The icon is 1.25 times the font size, with a gap of half the font size, and the icon,
        // gap and text are centred together. With 16 pixels and text 60 wide, the block is 20+8+60
        // = 88. Any place other than "top" or "right" puts the icon on the left.
        const double size = fontPx * 1.25;
        const double gap = fontPx * 0.5;
        const double total = size + gap + textWidth;
        const double left = r.center().x() - total / 2;
        if (iconPlace == "right") {
          DrawIcon(line, icon, QPointF(left + textWidth + gap + size / 2, r.center().y()), size, ink, inkShadow);
          textBox = QRectF(left, r.top(), textWidth, r.height());
        } else {
          DrawIcon(line, icon, QPointF(left + size / 2, r.center().y()), size, ink, inkShadow);
          textBox = QRectF(left + size + gap, r.top(), textWidth, r.height());
        }
      }
    }
    if (!label.isEmpty()) {
      // A copy in the shadow colour goes one pixel lower first, and the ink is then drawn over it.
      P.setPen(inkShadow);
      P.drawText(textBox.translated(0, 1), Qt::AlignCenter, label);
      P.setPen(ink);
      P.drawText(textBox, Qt::AlignCenter, label);
    }
  }

  // A symbol of `size` pixels around c, with a shadow one pixel lower unless it is transparent.
  void DrawIcon(const TLine& line, const std::string& kind, QPointF c, double size, QColor ink,
                QColor shadow = QColor(0, 0, 0, 0)) {
    // The default shadow is fully transparent, so plain "icon" commands draw each symbol only
    // once.
    if (shadow.alpha() > 0) Symbol(line, kind, c + QPointF(0, 1), size, shadow);
    Symbol(line, kind, c, size, ink);
  }

  // The painter is scaled so the symbol's 100x100 square becomes s pixels; pen widths scale with
  // it. For s = 40, the scale is 0.4. Save and restore also undo any transform the symbol itself
  // adds.
  void Symbol(const TLine& line, const std::string& kind, QPointF c, double s, QColor ink) {
    P.save();
    P.setRenderHint(QPainter::Antialiasing);
    P.translate(c);
    P.scale(s / 100.0, s / 100.0);  // icons are drawn on a 100 x 100 square around the centre
    DrawIconShape(P, line, kind, ink);
    P.restore();
  }
};

}  // namespace

// Each picture gets a fresh run that starts at depth 0.
void PaintPicture(const TDescriptions& d, QPainter& p, const TPictureDesc& picture) {
  TPainterRun(d, p, picture.Width, picture.Height).Run(picture.Commands);
}
