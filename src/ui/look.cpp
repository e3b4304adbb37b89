/*
 * Builds the windows' fonts, the button and program icons, and small placement helpers. Every
 * picture is a drawing function on a 16 x 16 grid, which Draw scales to the requested pixel size
 * on a transparent premultiplied image. That lets one drawing serve the 16-pixel button glyphs and
 * every program-icon size up to 128. ButtonIcon picks the drawing through DrawingOf and adds a
 * greyed copy for the disabled state of Exit and Edit only. The fonts ask for Windows family
 * names, which InstallFontSubstitutes maps to Liberation families.
 */
#include "ui/look.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace tav {

namespace {

// The button glyph side in pixels. It equals the drawing grid, so button pictures are drawn at
// scale 1.
constexpr int kGlyphSize = 16;

using Drawing = std::function<void(QPainter&)>;

QPixmap Draw(int size, const Drawing& draw) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // For size 48 the factor is 3, so the grid point (8, 8) lands on pixel (24, 24).
  painter.scale(size / 16.0, size / 16.0);  // every drawing is made on a 16 x 16 grid
  draw(painter);
  painter.end();
  return QPixmap::fromImage(image);
}

// The disabled look: the same shapes in flat grey, lighter than any enabled picture.
QPixmap Greyed(const QPixmap& picture) {
  // Converting to non-premultiplied ARGB32 lets qRgba write a plain grey with the pixel's own
  // alpha. In the premultiplied format the colour would have to be scaled by alpha first.
  QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(line[x]);
      // grey runs from 128 for black to 128 + 255/3 = 213 for white, so every greyed pixel sits
      // between mid and light grey. Keeping the alpha keeps the shape's outline.
      const int grey = 128 + qGray(line[x]) / 3;
      line[x] = qRgba(grey, grey, grey, alpha);
    }
  }
  return QPixmap::fromImage(image);
}

void DrawExit(QPainter& p) {  // an open door and an arrow leaving through it
  p.setPen(QPen(QColor(90, 60, 20), 1));
  p.setBrush(QColor(200, 150, 80));
  // Coordinates ending in .5 put the 1-pixel outlines on pixel centres, so they stay sharp at 16
  // pixels.
  p.drawRect(QRectF(2.5, 1.5, 7, 13));
  p.setBrush(QColor(120, 80, 30));
  QPolygonF leaf{{2.5, 1.5}, {6.5, 3.5}, {6.5, 15.5}, {2.5, 14.5}};
  p.drawPolygon(leaf);
  // FlatCap keeps the 2-pixel shaft from running past x = 13 into the arrowhead, which starts at x
  // = 12.
  p.setPen(QPen(QColor(0, 128, 0), 2, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(8, 8), QPointF(13, 8));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 128, 0));
  p.drawPolygon(QPolygonF{{12, 4.5}, {15.5, 8}, {12, 11.5}});
}

void DrawEdit(QPainter& p) {  // a small table and a pencil writing in it
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(0.5, 2.5, 11, 12));
  p.setPen(QPen(QColor(120, 120, 160), 1));
  // Three ruled rows and, below, one column line turn the white rectangle into a small table.
  for (double y : {5.5, 8.5, 11.5}) p.drawLine(QPointF(1, y), QPointF(11, y));
  p.drawLine(QPointF(4.5, 3), QPointF(4.5, 14));
  p.setPen(QPen(QColor(40, 40, 40), 0.8));
  p.setBrush(QColor(240, 190, 40));
  QPolygonF pencil{{7, 13}, {14, 6}, {16, 8}, {9, 15}};
  p.drawPolygon(pencil);
  p.setBrush(QColor(40, 40, 40));
  p.drawPolygon(QPolygonF{{7, 13}, {9, 15}, {6, 16}});
}

void DrawCalculate(QPainter& p) {  // a flask over a flame
  p.setPen(QPen(QColor(40, 40, 90), 1));
  p.setBrush(QColor(200, 225, 255));
  QPainterPath flask;
  flask.moveTo(6, 1.5);
  flask.lineTo(10, 1.5);
  flask.lineTo(10, 5);
  flask.lineTo(14, 11.5);
  flask.lineTo(2, 11.5);
  flask.lineTo(6, 5);
  flask.closeSubpath();
  p.drawPath(flask);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 210, 30));
  // The yellow liquid's slanted sides stay just inside the flask walls. At y = 8.5 the wall is at
  // about x = 3.85 and the liquid starts at 4.2.
  p.drawPolygon(QPolygonF{{4.2, 8.5}, {11.8, 8.5}, {13.3, 11}, {2.7, 11}});
  p.setBrush(QColor(230, 90, 20));
  QPainterPath flame;
  flame.moveTo(8, 12);
  flame.cubicTo(5, 14, 6, 16, 8, 16);
  flame.cubicTo(10, 16, 11, 14, 8, 12);
  p.drawPath(flame);
}

void DrawHelp(QPainter& p) {  // a question mark in a blue disc
  p.setPen(QPen(QColor(0, 40, 120), 1));
  p.setBrush(QColor(40, 100, 200));
  p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath mark;
  mark.moveTo(5.3, 6);
  mark.cubicTo(5.3, 2.5, 10.7, 2.5, 10.7, 6);
  mark.cubicTo(10.7, 8, 8, 8, 8, 10.2);
  p.drawPath(mark);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(8, 12.8), 1.2, 1.2);
}

void DrawProgram(QPainter& p) {  // the flame of the reaction furnace over a drop of sulfur
  // A vertical gradient runs from yellow at the flame's tip to red at y = 11, near its base.
  QLinearGradient fire(QPointF(8, 0), QPointF(8, 11));
  fire.setColorAt(0, QColor(250, 200, 40));
  fire.setColorAt(1, QColor(220, 60, 20));
  p.setPen(QPen(QColor(150, 40, 10), 0.6));
  p.setBrush(fire);
  QPainterPath flame;
  flame.moveTo(8, 0.5);
  flame.cubicTo(12, 4, 13.5, 7, 12, 9.5);
  flame.cubicTo(10.5, 12, 5.5, 12, 4, 9.5);
  flame.cubicTo(2.5, 7, 5, 5, 6, 6.5);
  flame.cubicTo(6.5, 4, 8.5, 3, 8, 0.5);
  p.drawPath(flame);
  p.setPen(QPen(QColor(140, 120, 0), 0.6));
  p.setBrush(QColor(245, 225, 20));
  p.drawEllipse(QRectF(4.5, 9.5, 7, 6));
}

Drawing DrawingOf(ButtonPicture picture) {
  switch (picture) {
    case ButtonPicture::Exit:
      return DrawExit;
    case ButtonPicture::Edit:
      return DrawEdit;
    case ButtonPicture::Calculate:
      return DrawCalculate;
    case ButtonPicture::Help:
      return DrawHelp;
  }
  // This is reached only for a value outside the four enumerators. Such a value gets the help
  // picture.
  return DrawHelp;
}

}  // namespace

void InstallFontSubstitutes() {
  // Each substitution is used when the requested Windows family is not installed.
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Courier New", "Liberation Mono");
}

QFont WindowFont() {
  QFont font("MS Sans Serif");
  // A pixel size rather than a point size keeps the 11-pixel design height whatever the screen's
  // logical DPI.
  font.setPixelSize(11);
  return font;
}

QFont FixedFont(int pixelHeight) {
  QFont font("Courier New");
  // The style hint and fixed pitch steer font matching toward a monospaced family when neither
  // Courier New nor its substitute is present.
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(pixelHeight);
  return font;
}

QIcon ButtonIcon(ButtonPicture picture) {
  const QPixmap normal = Draw(kGlyphSize, DrawingOf(picture));
  QIcon icon;
  icon.addPixmap(normal, QIcon::Normal);
  // Calculate and Help get no Disabled pixmap, so QIcon derives their disabled look from the
  // normal one.
  if (picture == ButtonPicture::Exit || picture == ButtonPicture::Edit) {
    icon.addPixmap(Greyed(normal), QIcon::Disabled);
  }
  return icon;
}

QIcon ProgramIcon() {
  QIcon icon;
  // Every size is added in Normal mode. QIcon picks the nearest size for each place the icon is
  // shown.
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(Draw(size, DrawProgram));
  return icon;
}

QString Utf8(std::string_view text) {
  // The data pointer is passed together with the length because a string_view need not end in a
  // null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QRect box) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setGeometry(box);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The width is the larger of the design width and the caption's natural width, and the height
  // stays the design's. For example, a 60-pixel box with a caption needing 72 pixels becomes 72
  // wide.
  label->resize(std::max(box.width(), label->sizeHint().width()), box.height());
  return label;
}

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the window stays where it is.
  if (screen == nullptr) return;
  // The frame geometry includes the title bar and borders, so the whole frame is centred. move
  // takes the frame's top-left corner.
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

}  // namespace tav
