// The symbols of the picture generator's "icon" command and of its buttons, each
// drawn on a 100 x 100 square around the painter's origin with a round pen of
// width 10 in the ink, unless the symbol sets its own.
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "picgen.h"

namespace {

using TSymbol = void (*)(QPainter& p, QPen& pen, QColor ink);

// A bold character in the middle of the square.
void Glyph(QPainter& p, QColor ink, int pixels, const char* text) {
  // The pen becomes a plain ink pen, which drops any width set before.
  QFont f("DejaVu Sans");
  f.setBold(true);
  f.setPixelSize(pixels);
  p.setFont(f);
  p.setPen(ink);
  p.drawText(QRectF(-50, -50, 100, 100), Qt::AlignCenter, text);
}

// A filled arrow with a shaft 28 high from x -42 to 2 and a head reaching x 46.
void ArrowRight(QPainter& p, QPen&, QColor ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  QPolygonF a;
  a << QPointF(-42, -14) << QPointF(2, -14) << QPointF(2, -38) << QPointF(46, 0) << QPointF(2, 38) << QPointF(2, 14)
    << QPointF(-42, 14);
  p.drawPolygon(a);
}

// This mirrors the right arrow across the vertical axis. The mirror stays on the painter until the
// caller restores it, as Symbol does.
void ArrowLeft(QPainter& p, QPen& pen, QColor ink) {
  p.scale(-1, 1);
  ArrowRight(p, pen, ink);
}

// The shared round pen already carries the ink. It is widened to 16 before being set.
void Check(QPainter& p, QPen& pen, QColor) {
  pen.setWidth(16);
  p.setPen(pen);
  p.drawPolyline(QPolygonF({QPointF(-36, 2), QPointF(-10, 28), QPointF(38, -30)}));
}

// Also drawn for "close".
void Cross(QPainter& p, QPen& pen, QColor) {
  pen.setWidth(16);
  p.setPen(pen);
  p.drawLine(QPointF(-28, -28), QPointF(28, 28));
  p.drawLine(QPointF(28, -28), QPointF(-28, 28));
}

// The pole uses the width-10 pen that DrawIconShape set. The pennant is filled without an outline.
void Flag(QPainter& p, QPen&, QColor ink) {
  p.drawLine(QPointF(-30, 46), QPointF(-30, -44));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  QPolygonF flag;
  flag << QPointF(-30, -44) << QPointF(40, -28) << QPointF(-30, -6);
  p.drawPolygon(flag);
}

// The paper slot is stroked with the shared pen. The body is filled in ink and still outlined, and
// the lower sheet uses a thinner pen of 8.
void Print(QPainter& p, QPen&, QColor ink) {
  p.drawRect(QRectF(-24, -44, 48, 30));
  p.setBrush(ink);
  p.drawRoundedRect(QRectF(-44, -14, 88, 40), 8, 8);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 8));
  p.drawRect(QRectF(-24, 12, 48, 34));
}

// Three filled bars standing on y = 40, of heights 40, 76 and 56.
void Chart(QPainter& p, QPen&, QColor ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRect(QRectF(-40, 0, 18, 40));
  p.drawRect(QRectF(-12, -36, 18, 76));
  p.drawRect(QRectF(16, -16, 18, 56));
}

// A hexagon outline with a bold "K" in the middle.
void Code(QPainter& p, QPen&, QColor ink) {
  p.setPen(QPen(ink, 8));
  p.drawPolygon(Hexagon(QPointF(0, 0), 44));
  Glyph(p, ink, 44, "K");
}

void List(QPainter& p, QPen&, QColor ink) {
  // With a round cap, each drawPoint shows as a dot 9 wide. The rows lie at y -30, 0 and 30.
  p.setPen(QPen(ink, 9, Qt::SolidLine, Qt::RoundCap));
  for (int i = -1; i <= 1; ++i) {
    p.drawPoint(QPointF(-36, i * 30));
    p.drawLine(QPointF(-18, i * 30), QPointF(40, i * 30));
  }
}

void Note(QPainter& p, QPen&, QColor ink) {
  p.setPen(QPen(ink, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPolygonF sheet;
  // The top-right corner is cut off as a fold.
  sheet << QPointF(-34, -44) << QPointF(18, -44) << QPointF(36, -26) << QPointF(36, 44) << QPointF(-34, 44);
  p.drawPolygon(sheet);
  for (int i = 0; i < 3; ++i) p.drawLine(QPointF(-20, -14 + i * 20), QPointF(22, -14 + i * 20));
}

void Pencil(QPainter& p, QPen&, QColor ink) {
  // Everything after this is turned 45 degrees clockwise, so the tip points down and to the left.
  p.rotate(45);
  p.setPen(QPen(ink, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawRect(QRectF(-14, -46, 28, 66));
  QPolygonF tip;
  tip << QPointF(-14, 20) << QPointF(0, 46) << QPointF(14, 20);
  p.setBrush(ink);
  p.drawPolygon(tip);
  p.drawLine(QPointF(-14, -32), QPointF(14, -32));
}

void Download(QPainter& p, QPen&, QColor ink) {
  p.setPen(QPen(ink, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(-42, 10), QPointF(-42, 42), QPointF(42, 42), QPointF(42, 10)}));
  p.drawLine(QPointF(0, -46), QPointF(0, 18));
  p.drawPolyline(QPolygonF({QPointF(-22, -4), QPointF(0, 20), QPointF(22, -4)}));
}

void Database(QPainter& p, QPen&, QColor ink) {
  p.setPen(QPen(ink, 8));
  for (int i = 0; i < 3; ++i) {
    const double y = -34 + i * 28;
    // Qt arcs take sixteenths of a degree, so this draws the lower half of each ellipse. The arcs
    // sit at y -34, -6 and 22 and lie 2 units below those centres.
    p.drawArc(QRectF(-36, y - 12 + 2, 72, 24), 180 * 16, 180 * 16);
  }
  p.drawEllipse(QRectF(-36, -46, 72, 24));
  p.drawLine(QPointF(-36, -34), QPointF(-36, 36));
  p.drawLine(QPointF(36, -34), QPointF(36, 36));
}

// A filled head and shoulders, the shoulders closed along y = 46.
void Person(QPainter& p, QPen&, QColor ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QPointF(0, -22), 20, 20);
  QPainterPath body;
  body.moveTo(-40, 46);
  body.cubicTo(-40, 6, 40, 6, 40, 46);
  body.closeSubpath();
  p.drawPath(body);
}

void Question(QPainter& p, QPen&, QColor ink) {
  p.setPen(QPen(ink, 8));
  p.drawEllipse(QPointF(0, 0), 44, 44);
  Glyph(p, ink, 60, "?");
}

// With a round cap, the point at (0,28) shows as a dot 10 wide.
void Warning(QPainter& p, QPen&, QColor ink) {
  p.setPen(QPen(ink, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPolygonF tri;
  tri << QPointF(0, -44) << QPointF(46, 40) << QPointF(-46, 40);
  p.drawPolygon(tri);
  p.setPen(QPen(ink, 10, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(0, -14), QPointF(0, 12));
  p.drawPoint(QPointF(0, 28));
}

void Star(QPainter& p, QPen&, QColor ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  QPolygonF star;
  // Ten corners 36 degrees apart alternate between outer radius 46 and inner radius 20, starting
  // at the top.
  for (int i = 0; i < 10; ++i) {
    const double a = (-90 + 36 * i) * std::numbers::pi / 180;
    const double rr = i % 2 ? 20 : 46;
    // The shift of 4 places the top tip at -42 and the lower tips near 41.2, so the star spans
    // about the same distance above and below the centre.
    star << QPointF(rr * std::cos(a), rr * std::sin(a) + 4);
  }
  p.drawPolygon(star);
}

// A rounded body, a label outline at the top, and a filled block at the bottom.
void Save(QPainter& p, QPen&, QColor ink) {
  p.setPen(QPen(ink, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawRoundedRect(QRectF(-40, -40, 80, 80), 8, 8);
  p.drawRect(QRectF(-22, -40, 44, 26));
  p.setBrush(ink);
  p.drawRect(QRectF(-24, 10, 48, 30));
}

void HexagonSymbol(QPainter& p, QPen&, QColor ink) {
  p.setPen(QPen(ink, 8));
  p.drawPolygon(Hexagon(QPointF(0, 0), 44));
}

const std::map<std::string, TSymbol>& Symbols() {
  // Built once on first call. "cross" and "close" give the same symbol.
  static const std::map<std::string, TSymbol> symbols = {
      {"arrowright", ArrowRight},
      {"arrowleft", ArrowLeft},
      {"check", Check},
      {"cross", Cross},
      {"close", Cross},
      {"flag", Flag},
      {"print", Print},
      {"chart", Chart},
      {"code", Code},
      {"list", List},
      {"note", Note},
      {"pencil", Pencil},
      {"download", Download},
      {"database", Database},
      {"person", Person},
      {"question", Question},
      {"warning", Warning},
      {"star", Star},
      {"save", Save},
      {"hexagon", HexagonSymbol},
  };
  return symbols;
}

}  // namespace

void DrawIconShape(QPainter& p, const TLine& line, const std::string& kind, QColor ink) {
  const auto it = Symbols().find(kind);
  // An unknown kind ends the tool before anything is drawn.
  if (it == Symbols().end()) Fail(line.Where, "unknown icon " + kind);
  // Every symbol starts with this round pen and no brush. The pen is passed by reference so a
  // symbol can widen it and set it again. This function does not save the painter, so transforms a
  // symbol adds last until the caller restores.
  QPen pen(ink, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  it->second(p, pen, ink);
}
