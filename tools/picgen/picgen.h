#pragma once
// The picture generator's parts: descriptions read from plain text files, a
// painter that runs a picture's drawing commands, and the symbols it draws.
#include <QColor>
#include <QPolygonF>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

class QPainter;

struct TLine {
  std::vector<std::string> Words;  // tokens; quoted strings without their quotes
  std::string Where;               // "file:line" for messages
};

struct TPictureDesc {
  std::string Name;
  int Width = 0, Height = 0;
  bool Grey = false;
  std::vector<TLine> Commands;
};

struct TDescriptions {
  std::map<std::string, QColor> Colours;
  std::map<std::string, std::vector<TLine>> Templates;
  std::vector<TPictureDesc> Pictures;
};

// Ends the tool with "where: what" (the build fails on it).
[[noreturn]] void Fail(const std::string& where, const std::string& what);
// The k-th word of a line as a whole number, or the k-th word itself.
int ToInt(const TLine& line, std::size_t k);
const std::string& Word(const TLine& line, std::size_t k);

// Reads one description file into d (colours, templates, pictures).
void Parse(const std::string& file, TDescriptions& d);

// Draws a picture's commands on the painter, which covers width x height pixels.
void PaintPicture(const TDescriptions& d, QPainter& p, const TPictureDesc& picture);

// The regular hexagon of the given radius around c, first corner at the top.
QPolygonF Hexagon(QPointF c, double radius);
// Draws the symbol `kind` in ink on a 100 x 100 square around the painter's
// origin; an unknown kind fails with the line's place.
void DrawIconShape(QPainter& p, const TLine& line, const std::string& kind, QColor ink);
