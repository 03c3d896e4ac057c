// Build-time tool: draws every picture of both programs from the plain
// descriptions in resources/pictures and writes each one as a JPEG file.
//
//   picgen [--png] <output-folder> <description-file>...
//
// --png writes PNG files instead (for looking at the pictures while editing).
//
// Description format, one command per line, "# " starts a comment, strings in
// double quotes ("\n" is a line break inside a text), numbers in pixels:
//
//   colour NAME VALUE                 a named colour (#rrggbb, #aarrggbb or a name)
//   template NAME ... end             commands replayed by "use NAME"
//   picture NAME WIDTH HEIGHT [grey]  ... end: one picture, written as NAME.jpg
//
// Drawing commands inside a picture or template:
//   use NAME [DX DY]                              replay a template, shifted
//   fill C                                        the whole picture
//   rect X Y W H C
//   gradient X Y W H C1 C2 [vertical|horizontal]  linear fill
//   glow CX CY R C                                radial fade from C to transparent
//   round X Y W H RADIUS C [BORDER [WIDTH]]       rounded rectangle
//   card X Y W H RADIUS C [BORDER]                rounded rectangle with a soft shadow
//   line X1 Y1 X2 Y2 WIDTH C [dotted|dashed]
//   circle CX CY R C [ring WIDTH]
//   hexagon CX CY R C [ring WIDTH]
//   text X Y W H ALIGN FONT C "text"              wrapped in the box; ALIGN is
//        left|center|right|justify with an optional -top|-middle|-bottom
//   rtext X Y ANGLE FONT C "text"                 one line turned by ANGLE degrees about its start
//   icon KIND CX CY SIZE C                        a symbol (see picgen_icons.cpp)
//   button X Y W H LOOK "label" [ICON [left|right|top [PIXELS]]]   LOOK is normal|over;
//        ICON none for a label alone; PIXELS the label's font size
//   answerbox X Y W H normal|click                an answer box of the questionnaire
//   riasec CX CY R                                the six interest letters on a hexagon
// FONT is family:pixels[:bold|:italic|:bold-italic]; families: sans, condensed,
// serif, liberation (or any installed family name).
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on

#include "picgen.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

namespace {

std::vector<std::string> Tokenise(const std::string& text, const std::string& where) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#' && (words.empty() || i + 1 == text.size() || text[i + 1] == ' ')) {
      break;  // a comment; "#rrggbb" after a command is a colour
    } else if (c == '"') {
      std::string word;
      ++i;
      while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size()) {
          ++i;
          word += text[i] == 'n' ? '\n' : text[i];
        } else {
          word += text[i];
        }
        ++i;
      }
      if (i >= text.size()) Fail(where, "unterminated string");
      ++i;
      words.push_back(word);
    } else {
      std::size_t j = i;
      while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r') ++j;
      words.push_back(text.substr(i, j - i));
      i = j;
    }
  }
  return words;
}

}  // namespace

int ToInt(const TLine& line, std::size_t k) {
  if (k >= line.Words.size()) Fail(line.Where, "missing number");
  try {
    std::size_t used = 0;
    const int v = std::stoi(line.Words[k], &used);
    if (used != line.Words[k].size()) throw std::invalid_argument("");
    return v;
  } catch (const std::exception&) {
    Fail(line.Where, "not a number: " + line.Words[k]);
  }
}

const std::string& Word(const TLine& line, std::size_t k) {
  if (k >= line.Words.size()) Fail(line.Where, "missing argument " + std::to_string(k));
  return line.Words[k];
}

void Parse(const std::string& file, TDescriptions& d) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file);
  std::string text;
  int number = 0;
  std::vector<TLine>* block = nullptr;  // the picture or template being read
  std::string blockWhere;
  while (std::getline(in, text)) {
    ++number;
    TLine line{Tokenise(text, file + ":" + std::to_string(number)), file + ":" + std::to_string(number)};
    if (line.Words.empty()) continue;
    const std::string& cmd = line.Words[0];
    if (cmd == "end") {
      if (!block) Fail(line.Where, "\"end\" without a block");
      block = nullptr;
    } else if (block) {
      if (cmd == "picture" || cmd == "template" || cmd == "colour") Fail(line.Where, "missing \"end\"");
      block->push_back(line);
    } else if (cmd == "colour") {
      const QColor c = QColor::fromString(QString::fromStdString(Word(line, 2)));
      if (!c.isValid()) Fail(line.Where, "bad colour " + Word(line, 2));
      d.Colours[Word(line, 1)] = c;
    } else if (cmd == "template") {
      block = &d.Templates[Word(line, 1)];
      blockWhere = line.Where;
    } else if (cmd == "picture") {
      TPictureDesc p;
      p.Name = Word(line, 1);
      p.Width = ToInt(line, 2);
      p.Height = ToInt(line, 3);
      p.Grey = line.Words.size() > 4 && line.Words[4] == "grey";
      if (p.Width <= 0 || p.Height <= 0 || p.Width > 4000 || p.Height > 4000) Fail(line.Where, "bad size");
      for (const auto& q : d.Pictures)
        if (q.Name == p.Name) Fail(line.Where, "picture " + p.Name + " described twice");
      d.Pictures.push_back(p);
      block = &d.Pictures.back().Commands;
      blockWhere = line.Where;
    } else {
      Fail(line.Where, "unknown command outside a picture: " + cmd);
    }
  }
  if (block) Fail(blockWhere, "block without \"end\"");
}

namespace {

// Writes the picture with libjpeg: quality 92, no chroma subsampling, so small
// coloured text keeps sharp edges.
void WriteJpeg(const QImage& picture, bool grey, const std::string& path) {
  const QImage rows = picture.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);  // a compressor error ends this tool, which fails the build
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, file);
  c.image_width = static_cast<JDIMENSION>(rows.width());
  c.image_height = static_cast<JDIMENSION>(rows.height());
  c.input_components = grey ? 1 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 92, TRUE);
  for (int i = 0; i < c.num_components; ++i) {
    c.comp_info[i].h_samp_factor = 1;
    c.comp_info[i].v_samp_factor = 1;
  }
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rows.constScanLine(static_cast<int>(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  int first = 1;
  bool png = false;
  if (argc > 1 && std::string(argv[1]) == "--png") {
    png = true;
    first = 2;
  }
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: picgen [--png] output-folder description...\n");
    return 2;
  }
  try {
    TDescriptions d;
    for (int i = first + 1; i < argc; ++i) Parse(argv[i], d);
    const std::string folder = argv[first];
    for (const auto& pic : d.Pictures) {
      QImage image(pic.Width, pic.Height, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::white);
      {
        QPainter painter(&image);
        PaintPicture(d, painter, pic);
      }
      if (png) {
        if (!image.save(QString::fromStdString(folder + "/" + pic.Name + ".png")))
          throw std::runtime_error("cannot write " + pic.Name + ".png");
      } else {
        WriteJpeg(image, pic.Grey, folder + "/" + pic.Name + ".jpg");
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
