/*
 * Lays out and paints a flowsheet: one box per block, in rows that snake back and forth and are
 * sized to the area, then an arrow for each stream. A stream from block i to block i+1 is drawn
 * between the two boxes, sideways within a row or straight down between rows. Every other stream
 * becomes stubs: one entering its destination from above and one leaving its source below, each
 * labelled with the stream's number. A dashed extra stub is drawn for each block with liquid
 * sulfur. Paint is static so any QPainter target can use it, and BlockBox reruns the same layout
 * so its rectangles match what is drawn.
 */
#include "ui/flowsheet_view.hpp"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/look.hpp"
#include "ui/plant_view.hpp"

namespace tav {

namespace {

constexpr int kBoxWidth = 78;
constexpr int kBoxHeight = 34;
constexpr int kGap = 38;   // between boxes of a row: room for the arrow and its number
constexpr int kStub = 30;  // arrows from outside and to outside
constexpr int kMargin = 14;

// Boxes[i] is the rectangle of block i.
struct Layout {
  std::vector<QRect> Boxes;
};

// Rows of boxes left to right, then right to left, and so on: the last box of a row sits above
// the first of the next, so the gas turns down between them.
Layout LayOut(const QRect& area, int blocks) {
  Layout layout;
  if (blocks == 0) return layout;
  // n boxes fit when n*78 + (n-1)*38 is at most width minus both margins. For a width of 640:
  // (640-28+38)/116 = 5, since 5 boxes need 542 px and 6 would need 658. Never fewer than 1.
  const int perRow = std::max(1, (area.width() - 2 * kMargin + kGap) / (kBoxWidth + kGap));
  // Ceiling division: 12 blocks at 5 per row make 3 rows.
  const int rows = (blocks + perRow - 1) / perRow;
  // The row pitch is the height share per row, kept between 110 and 154. A height of 300 with 3
  // rows gives (300-28)/3 = 90, which rises to 110.
  const int pitch = std::clamp((area.height() - 2 * kMargin) / std::max(rows, 1),
                               kBoxHeight + 2 * kStub + 16, kBoxHeight + 2 * kStub + 60);
  // Width of the widest row, used to centre it: 5 boxes take 542 px, so in 640 px the rows start
  // (640-542)/2 = 49 px in, and never less than the margin.
  const int used = std::min(blocks, perRow) * (kBoxWidth + kGap) - kGap;
  const int left = area.left() + std::max(kMargin, (area.width() - used) / 2);
  for (int i = 0; i < blocks; ++i) {
    const int row = i / perRow;
    int column = i % perRow;
    // Odd rows run right to left. With 5 per row, block 5 (row 1, column 0) goes to column 4,
    // directly under block 4.
    if (row % 2 == 1) column = perRow - 1 - column;
    const int x = left + column * (kBoxWidth + kGap);
    // Leaves room above the first row for a margin, an incoming stub and its 14 px label.
    const int y = area.top() + kMargin + kStub + 14 + row * pitch;
    layout.Boxes.emplace_back(x, y, kBoxWidth, kBoxHeight);
  }
  return layout;
}

// The head is two edges 6 px long at ±0.45 rad off the reversed line direction. It is filled in
// the pen's colour, so the dashed sulfur arrow gets a sulfur-coloured head too.
void Arrow(QPainter& p, QPointF from, QPointF to) {
  p.drawLine(from, to);
  const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
  const double size = 6.0;
  QPainterPath head;
  head.moveTo(to);
  head.lineTo(to.x() - size * std::cos(angle - 0.45), to.y() - size * std::sin(angle - 0.45));
  head.lineTo(to.x() - size * std::cos(angle + 0.45), to.y() - size * std::sin(angle + 0.45));
  head.closeSubpath();
  p.fillPath(head, p.pen().color());
}

// An 80×16 box centred on `at`. AlignLeft shifts it to start 3 px right of the point and
// AlignRight to end 3 px left of it; AlignHCenter leaves it centred.
void Label(QPainter& p, QPointF at, const QString& text, Qt::Alignment align) {
  const QRectF box(at.x() - 40, at.y() - 8, 80, 16);
  QRectF place = box;
  if (align & Qt::AlignLeft) place.moveLeft(at.x() + 3);
  if (align & Qt::AlignRight) place.moveRight(at.x() - 3);
  p.drawText(place, static_cast<int>(align | Qt::AlignVCenter), text);
}

// x of the k-th of n stubs on a box's edge, leaving its middle to a turn of the gas between rows.
double StubX(const QRect& box, int k, int n, bool middleTaken) {
  // Evenly spaced at (k+1)/(n+1) of the width: for n = 2 on a 78 px box, at 26 and 52 px.
  if (!middleTaken) return box.left() + box.width() * (k + 1.0) / (n + 1.0);
  // Stubs share the two sides of the middle.
  const double side = box.width() * 0.5;
  // The left half takes the extra stub when n is odd. For n = 3 on 78 px: left stubs at 13 and 26,
  // right stub at 39 + 19.5 = 58.5.
  const int leftCount = (n + 1) / 2;
  if (k < leftCount) return box.left() + side * (k + 1.0) / (leftCount + 1.0);
  const int rightCount = n - leftCount;
  return box.center().x() + side * (k - leftCount + 1.0) / (rightCount + 1.0);
}

}  // namespace

TFlowsheetView::TFlowsheetView(QWidget* parent) : QWidget(parent) {
  setObjectName("FlowsheetView");
  setMinimumSize(640, 300);
  // The white window palette is painted only because autoFillBackground is on.
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
}

void TFlowsheetView::SetSheet(const Flowsheet& sheet) {
  sheet_ = sheet;
  update();
}

void TFlowsheetView::Clear() {
  sheet_ = Flowsheet{};
  update();
}

// Recomputes the layout from the widget's current rect and block count; .at throws
// std::out_of_range for an index with no block.
QRect TFlowsheetView::BlockBox(int block) const {
  const Layout layout = LayOut(rect(), static_cast<int>(sheet_.Blocks.size()));
  return layout.Boxes.at(static_cast<std::size_t>(block));
}

void TFlowsheetView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  Paint(painter, rect(), sheet_, font());
}

void TFlowsheetView::Paint(QPainter& p, const QRect& area, const Flowsheet& sheet,
                           const QFont& font) {
  const int blocks = static_cast<int>(sheet.Blocks.size());
  // With no blocks, LayOut returns no boxes and nothing is drawn.
  const Layout layout = LayOut(area, blocks);
  if (blocks == 0) return;
  const auto box = [&](int b) { return layout.Boxes[static_cast<std::size_t>(b)]; };
  QFont small = font;
  // 90% of the font, never under 6 pt; that floor also applies when pointSizeF returns -1 for a
  // pixel-sized font.
  small.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.9));
  QFont bold = small;
  bold.setBold(true);
  p.setFont(small);
  p.setPen(QPen(Qt::black, 1.2));

  for (int b = 0; b < blocks; ++b) {
    const QRect r = box(b);
    const PlantBlock& block = sheet.Blocks[static_cast<std::size_t>(b)];
    // Furnace and incinerator are orange, converters blue, hydrogenation, quench and absorber
    // green, and every other kind light grey.
    const QColor fill = block.Kind == BlockKind::Furnace || block.Kind == BlockKind::Incinerator
                            ? QColor(255, 226, 200)
                        : block.Kind == BlockKind::Converter ? QColor(220, 235, 255)
                        : block.Kind == BlockKind::Hydrogenation ||
                                block.Kind == BlockKind::Quench || block.Kind == BlockKind::Absorber
                            ? QColor(225, 245, 225)
                            : QColor(245, 245, 245);
    p.fillRect(r, fill);
    p.drawRect(r);
    p.drawText(r, Qt::AlignCenter, BlockShortName(block));
  }

  // Whether the gas turns between rows at a box's top or bottom middle.
  std::vector<bool> topTaken(static_cast<std::size_t>(blocks)), bottomTaken(topTaken);
  for (const PlantStream& s : sheet.Streams)
    if (s.From >= 0 && s.To == s.From + 1 && box(s.From).top() != box(s.To).top()) {
      bottomTaken[static_cast<std::size_t>(s.From)] = true;
      topTaken[static_cast<std::size_t>(s.To)] = true;
    }
  // Stubs on each box: what comes in from above, what leaves below (liquid sulfur too).
  std::vector<std::vector<const PlantStream*>> above(static_cast<std::size_t>(blocks)),
      below(above);
  // Neighbour streams are drawn later as connecting arrows. Any other stream gets a stub at each
  // end with a non-negative index, so a recycle or bypass shows the same number at both units.
  for (const PlantStream& s : sheet.Streams) {
    const bool neighbours = s.From >= 0 && s.To == s.From + 1;
    if (neighbours) continue;
    if (s.To >= 0) above[static_cast<std::size_t>(s.To)].push_back(&s);
    if (s.From >= 0) below[static_cast<std::size_t>(s.From)].push_back(&s);
  }

  for (int b = 0; b < blocks; ++b) {
    const QRect r = box(b);
    const auto& in = above[static_cast<std::size_t>(b)];
    for (std::size_t k = 0; k < in.size(); ++k) {
      const double x = StubX(r, static_cast<int>(k), static_cast<int>(in.size()),
                             topTaken[static_cast<std::size_t>(b)]);
      Arrow(p, QPointF(x, r.top() - kStub), QPointF(x, r.top()));
      p.setFont(bold);
      Label(p, QPointF(x, r.top() - kStub - 7), QString::number(in[k]->Number), Qt::AlignHCenter);
      p.setFont(small);
    }
    const auto& out = below[static_cast<std::size_t>(b)];
    const bool sulfur = sheet.Blocks[static_cast<std::size_t>(b)].SulfurMol > 0.0;
    // The sulfur stub is counted last, so it is the rightmost outgoing stub.
    const int n = static_cast<int>(out.size()) + (sulfur ? 1 : 0);
    for (int k = 0; k < n; ++k) {
      const double x = StubX(r, k, n, bottomTaken[static_cast<std::size_t>(b)]);
      const QPointF end(x, r.bottom() + kStub);
      if (k < static_cast<int>(out.size())) {
        Arrow(p, QPointF(x, r.bottom()), end);
        p.setFont(bold);
        Label(p, QPointF(x, end.y() + 8), QString::number(out[static_cast<std::size_t>(k)]->Number),
              Qt::AlignHCenter);
        p.setFont(small);
      } else {
        // Liquid sulfur: no stream of the table, drawn in the colour of sulfur.
        p.setPen(QPen(QColor(190, 150, 0), 1.2, Qt::DashLine));
        Arrow(p, QPointF(x, r.bottom()), end);
        p.setPen(QPen(QColor(150, 115, 0), 1.2));
        Label(p, QPointF(x, end.y() + 8), "S", Qt::AlignHCenter);
        p.setPen(QPen(Qt::black, 1.2));
      }
    }
  }

  // The gas from each unit to the next, with the stream's number beside the arrow.
  for (const PlantStream& s : sheet.Streams) {
    if (!(s.From >= 0 && s.To == s.From + 1)) continue;
    const QRect a = box(s.From), b = box(s.To);
    p.setFont(bold);
    // Boxes in the same row are joined sideways; `right` handles the reversed odd rows.
    if (a.top() == b.top()) {
      const bool right = b.left() > a.left();
      const QPointF from(right ? a.right() : a.left(), a.center().y());
      const QPointF to(right ? b.left() : b.right(), b.center().y());
      Arrow(p, from, to);
      Label(p, QPointF((from.x() + to.x()) / 2.0, from.y() - 9), QString::number(s.Number),
            Qt::AlignHCenter);
    } else {
      // Across rows, the turn lines up because of the reversed rows: block i's last column sits
      // above block i+1. The number sits just right of the vertical line.
      const QPointF from(a.center().x(), a.bottom());
      const QPointF to(b.center().x(), b.top());
      Arrow(p, from, to);
      Label(p, QPointF(from.x(), (from.y() + to.y()) / 2.0), QString::number(s.Number),
            Qt::AlignLeft);
    }
    p.setFont(small);
  }
}

}  // namespace tav
