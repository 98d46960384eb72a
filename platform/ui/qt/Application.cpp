#include "platform/ui/Application.h"
#include "platform/Product.h"
#include "platform/ui/qt/Backend.h"
#include "platform/ui/qt/FrameMargins.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QIcon>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QSysInfo>
#include <QTimer>

#include <fontconfig/fontconfig.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace tavrel::ui {

namespace {

struct LoopState {
    std::vector<QEventLoop*> loops;
    bool quitting = false;
    int exitCode = 0;
    Dialog* mainWindow = nullptr;
    Observer* observer = nullptr;
};

LoopState& state()
{
    static LoopState s;
    return s;
}

QApplication* application = nullptr;
// What start-up would otherwise wait for, loaded on a thread of its own
// while the first windows are made. It ends long before the process does:
// the window system waits for it before it goes.
std::thread loadsAhead;

void loadAhead()
{
    // Qt's font database, filled from fontconfig's list of fonts. Its
    // functions may be called from any thread, and wait for a fill under way.
    QFontDatabase::families();
    // The first image Qt reads in a format that no image plug-in names, PNG
    // for one, loads every plug-in (and the libraries they need) to ask it
    // whether it reads that format: a few milliseconds. The style's
    // group-box frame is such an image, read when the main menu is first
    // drawn. Qt's plug-in loader serves any thread and waits for a load
    // under way.
    QBuffer nothing;
    QImageReader(&nothing, "png").canRead();
}

}  // namespace

WindowSystem::WindowSystem(int& argc, char** argv)
{
    // Fontconfig reads its configuration and its font caches on first use,
    // which takes about as long as Qt's own start-up, and the first dialog
    // waits for it; they are read meanwhile, on a thread of their own.
    std::thread fontConfiguration([] { FcInit(); });
    application = new QApplication(argc, argv);
    fontConfiguration.join();
    loadsAhead = std::thread(loadAhead);
    // The program ends through its quit confirmation only.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName(QStringLiteral(TAVREL_DESKTOP_ID));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

WindowSystem::~WindowSystem()
{
    if (loadsAhead.joinable())
        loadsAhead.join();
    dropFrameQuestions();
    delete application;
    application = nullptr;
}

int Application::run()
{
    if (!initInstance())
        return 1;
    return runMessageLoop();
}

namespace {

// The dialog colours as the style's own. A palette set over the program's
// would give every window and control a copy of its own; the style keeps what
// it has drawn by palette, so each new dialog would add pieces to its cache
// that no later dialog can use, and the program would grow with each one.
class ColouredStyle final : public QProxyStyle {
public:
    ColouredStyle(QColor back, QColor fore)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), back_(back), fore_(fore)
    {
    }

    using QProxyStyle::polish;
    void polish(QPalette& palette) override
    {
        QProxyStyle::polish(palette);
        for (QPalette::ColorRole role : { QPalette::Window, QPalette::Button })
            palette.setColor(role, back_);
        // The text colour is for what can be used; a disabled control keeps
        // a grey of its own, so that it looks disabled.
        for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text }) {
            palette.setColor(QPalette::Active, role, fore_);
            palette.setColor(QPalette::Inactive, role, fore_);
            palette.setColor(QPalette::Disabled, role, disabledText);
        }
        palette.setColor(QPalette::Base, Qt::white);
    }

private:
    static constexpr QColor disabledText{ 128, 128, 128 };
    QColor back_;
    QColor fore_;
};

}  // namespace

void setDialogColours(Colour background, Colour text)
{
    QApplication::setStyle(new ColouredStyle(QColor(background.red, background.green, background.blue),
                                             QColor(text.red, text.green, text.blue)));
}

void setProgramIcon(int iconId)
{
    const QPixmap pixmap = iconPixmap(iconId);
    if (!pixmap.isNull())
        QApplication::setWindowIcon(QIcon(pixmap));
}

Rect screenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect r = screen->geometry();
    return { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() };
}

void beep()
{
    QApplication::beep();
    if (Observer* o = observer())
        o->beeped();
}

void setMainWindow(Dialog* dialog) { state().mainWindow = dialog; }
Dialog* mainWindow() { return state().mainWindow; }

void sendCloseRequest()
{
    if (Dialog* main = mainWindow())
        main->sendCommand(IDCANCEL, Notify::Clicked);
}

void postQuitRequest(int exitCode)
{
    LoopState& s = state();
    if (!s.quitting)
        s.exitCode = exitCode;
    s.quitting = true;
    for (QEventLoop* loop : s.loops)
        loop->exit(0);
}

bool quitRequested() { return state().quitting; }

int runMessageLoop()
{
    LoopState& s = state();
    if (!s.quitting) {
        QEventLoop loop;
        Dialog* main = s.mainWindow;
        waitInLoop(loop, { windowOf(main), main, nullptr, nullptr });
    }
    return s.exitCode;
}

bool waitInLoop(QEventLoop& loop, const WaitingWindow& window)
{
    LoopState& s = state();
    if (s.quitting)
        return false;
    s.loops.push_back(&loop);
    if (s.observer)
        s.observer->waiting(window);
    loop.exec();
    s.loops.erase(std::find(s.loops.begin(), s.loops.end(), &loop));
    if (s.observer)
        s.observer->doneWaiting(window.widget);
    return !s.quitting;
}

QPointer<QWidget> focusHolder(QWidget* owner)
{
    QWidget* active = QApplication::activeWindow();
    return active ? active : owner ? owner->window() : nullptr;
}

void giveFocusBack(const QPointer<QWidget>& holder)
{
    if (holder && holder->isVisible() && !holder->isMinimized())
        holder->activateWindow();
}

void resetQuitState()
{
    LoopState& s = state();
    s.quitting = false;
    s.exitCode = 0;
    s.mainWindow = nullptr;
}

void setObserver(Observer* o) { state().observer = o; }
Observer* observer() { return state().observer; }

namespace {
Charset& texts() {
    static Charset charset = Charset::windows1252;
    return charset;
}
}  // namespace

void setTextCharset(Charset charset) { texts() = charset; }
Charset textCharset() { return texts(); }

QString toQt(std::string_view text) { return fromCharacters(decodeText(text, textCharset())); }

std::string fromQt(const QString& text, std::size_t capacity)
{
    Characters characters = toCharacters(text);
    if (characters.size() > capacity)
        characters.resize(capacity);
    // The text fields take no character the set cannot write, and every
    // other control shows what toQt gave, so nothing here is dropped.
    std::string bytes;
    for (const char32_t c : characters) {
        if (const std::optional<std::string> one = encodeText(std::u32string_view(&c, 1), textCharset()))
            bytes += *one;
    }
    return bytes;
}

QFont dialogFont(const FontTemplate& font)
{
    // "MS Sans Serif" and any other face the machine lacks become the
    // system's sans-serif face at the template's size.
    QFont f(QString::fromLatin1(font.name ? font.name : ""));
    f.setStyleHint(QFont::SansSerif);
    if (!QFontDatabase::families().contains(f.family()))
        f.setFamilies({ QStringLiteral("Sans Serif"), QStringLiteral("DejaVu Sans") });
    f.setPointSize(font.pointSize > 0 ? font.pointSize : 8);
    return f;
}

BaseUnits baseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return { (letters / 26 + 1) / 2, metrics.height() };
}

namespace {

struct PngBytes {
    std::span<const unsigned char> data;
    std::size_t at = 0;
};

void readPngBytes(png_structp png, png_bytep into, png_size_t count)
{
    auto* from = static_cast<PngBytes*>(png_get_io_ptr(png));
    if (count > from->data.size() - from->at)
        png_error(png, "the image ends early");
    std::memcpy(into, from->data.data() + from->at, count);
    from->at += count;
}

// Every kind of PNG as 8-bit blue, green, red and alpha, with no gamma or
// premultiplication on the way: the bytes of Qt's ARGB32 on a little-endian
// machine.
bool decodePng(std::span<const unsigned char> bytes, QImage& image)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngBytes source{ bytes };
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, &readPngBytes);
    png_read_info(png, info);
    png_set_expand(png);  // palettes, grey under 8 bits and transparency chunks
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_bgr(png);
    else
        png_set_swap_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    image = QImage(width, height, QImage::Format_ARGB32);
    if (image.isNull() || png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    for (int y = 0; y < height; ++y)
        rows.push_back(image.scanLine(y));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

// The program's icons are decoded with libpng itself: Qt's image reader
// first reads the description of every image format plug-in installed,
// which costs start-up more than the icons do.
QPixmap iconPixmap(int iconId)
{
    const std::span<const unsigned char> png = findIconImage(iconId);
    QImage image;
    if (png.empty() || !decodePng(png, image))
        return {};
    return QPixmap::fromImage(std::move(image));
}

}  // namespace tavrel::ui
