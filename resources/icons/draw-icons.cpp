// Draws the program's two icons. Built and run by hand when the artwork
// changes; the PNG files it writes are what the program embeds:
//   g++ -std=c++20 -fPIC draw-icons.cpp $(pkg-config --cflags --libs Qt6Gui) -o draw-icons
//   QT_QPA_PLATFORM=offscreen ./draw-icons
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor ink(24, 40, 96);
const QColor brass(214, 168, 48);
const QColor seal(176, 32, 32);

// 104, the main window's icon: the scales of justice on a brass disc.
QImage scales()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.5));
    p.setBrush(brass);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 6), QPointF(16, 25));   // post
    p.drawLine(QPointF(7, 9), QPointF(25, 9));     // beam
    p.drawLine(QPointF(11, 26), QPointF(21, 26));  // foot
    p.setPen(QPen(ink, 1));
    for (const qreal x : { 9.0, 23.0 }) {
        p.drawLine(QPointF(x, 9), QPointF(x - 4, 17));
        p.drawLine(QPointF(x, 9), QPointF(x + 4, 17));
        QPainterPath pan;
        pan.moveTo(x - 5, 17);
        pan.arcTo(QRectF(x - 5, 14, 10, 6), 180, 180);
        pan.closeSubpath();
        p.setBrush(ink);
        p.drawPath(pan);
    }
    return image;
}

// 105, the dialogs' icon: a written page with a folded corner and a seal.
QImage page()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(6, 2);
    sheet.lineTo(20, 2);
    sheet.lineTo(26, 8);
    sheet.lineTo(26, 30);
    sheet.lineTo(6, 30);
    sheet.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(200, 200, 200));
    p.drawPolygon(QPolygonF({ QPointF(20, 2), QPointF(20, 8), QPointF(26, 8) }));
    p.setPen(QPen(ink, 1));
    for (int y = 8; y <= 20; y += 3)
        p.drawLine(QPointF(9, y + 0.5), QPointF(y < 10 ? 17 : 23, y + 0.5));
    p.setPen(QPen(seal.darker(140), 1));
    p.setBrush(seal);
    p.drawEllipse(QRectF(15, 21, 8, 8));
    p.setPen(QPen(brass, 1));
    p.drawLine(QPointF(17, 29), QPointF(16, 31));
    p.drawLine(QPointF(21, 29), QPointF(22, 31));
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    return scales().save("icon104.png") && page().save("icon105.png") ? 0 : 1;
}
