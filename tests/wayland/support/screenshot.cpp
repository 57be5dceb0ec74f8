// screenshot FILE.png: saves what KWin shows on its screen, through KWin's
// own screenshot service (org.kde.KWin.ScreenShot2; the test session lets
// every program use it).  Exit status 1 when KWin gives no picture.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>

#include <unistd.h>

#include <cstdio>

// Asks KWin for the active screen, with the cursor, and hands it the write end of a pipe. The
// D-Bus reply describes the picture (width, height, stride, format), while the pixels come raw
// through the pipe. The two are joined into a QImage, which is saved under the given name.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
        QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureActiveScreen"));
    call << QVariantMap{{QStringLiteral("include-cursor"), true}}
         << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
    // QDBusUnixFileDescriptor duplicated the descriptor, so the message keeps its own copy.
    close(fds[1]);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        std::fprintf(stderr, "screenshot: %s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    const QVariantMap info = qdbus_cast<QVariantMap>(reply.arguments().first());
    QByteArray data;
    char buffer[65536];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        data.append(buffer, n);
    close(fds[0]);
    const int width = info.value(QStringLiteral("width")).toInt();
    const int height = info.value(QStringLiteral("height")).toInt();
    const int stride = info.value(QStringLiteral("stride")).toInt();
    const auto format = static_cast<QImage::Format>(info.value(QStringLiteral("format")).toInt());
    // Rows take stride bytes each: 1080 rows of 7680 need 8294400, and fewer mean a cut-off
    // picture. The cast keeps the product from overflowing int.
    if (width <= 0 || height <= 0 || data.size() < qsizetype(stride) * height)
        return 1;
    // QImage only points into data here, so data must stay alive and unchanged until save returns.
    const QImage image(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format);
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
